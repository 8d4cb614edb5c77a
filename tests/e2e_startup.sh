# The program starts, shows its window and ends: without settings (every
# miss message in reading order, with the version lines and the file errors
# at their places, the missing title picture among them; the memory image
# is there, since without it the start stops), and with the
# shipped settings (the title picture fills the window; a key leaves it;
# Escape ends the program, on the title or after it).
source "$(dirname "$0")/e2e.sh"

# --- Without env.ini -----------------------------------------------------
empty="$E2E_TMP/empty"
mkdir -p "$empty"
cp "$E2E_RUN_DIR/qelt" "$empty/"
ln -s "$E2E_RUN_DIR/qelt.bin" "$empty/"
e2e_start "$empty"
e2e_window 40 >/dev/null || fail "no window without settings"
kill -TERM "$E2E_PID"
e2e_wait_exit "$E2E_HANG_LIMIT" || fail "did not end on SIGTERM"
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE"

# The driver's own shader log lines (they start with a source position) vary.
grep -v '^[0-9]*:[0-9]*([0-9]*):' "$E2E_TMP/stdout" >"$E2E_TMP/got"
cat >"$E2E_TMP/want" <<'TXT'
File error [env.ini]
error Can not found Value [name]
error Can not found Value [buf_h]
error Can not found Value [buf_w]
error Can not found Value [win_h]
error Can not found Value [win_w]
error Can not found Value [win_y]
error Can not found Value [win_x]
GL_VERSION                 :*
GL_SHADING_LANGUAGE_VERSION:*
error Can not found Value [Interval]
error Can not found Value [Fps]
error Can not found Value [ShowFlg]
error Can not found Value [ShowSec]
error Can not found Value [filter]
File error []
error Can not found Value [FontTexture]
error Can not found Value [FontShader]
error Can not found Value [buf_w]
error Can not found Value [buf_h]

ERROR!! bmp::Bmp():(76)
>File error []

File error []
error Can not found Value [KeyClose]
error Can not found Value [KeyClose]
error Can not found Value [Keyrepeat2]
error Can not found Value [Keyrepeat1]

ERROR!! bmp::Bmp():(76)
>File error [qelt-title.bmp]

See you again!
TXT
[ "$(wc -l <"$E2E_TMP/got")" = "$(wc -l <"$E2E_TMP/want")" ] || {
    diff "$E2E_TMP/want" "$E2E_TMP/got" >&2 || true
    fail "start-up output differs in length"
}
n=0
while IFS= read -r want <&3 && IFS= read -r got <&4; do
    n=$((n + 1))
    if [[ "$want" == *'*' ]]; then
        # the version lines: only their heading is ours
        [[ "$got" == "${want%'*'}"* ]] || fail "line $n: want '$want', got '$got'"
    else
        [ "$got" = "$want" ] || fail "line $n: want '$want', got '$got'"
    fi
done 3<"$E2E_TMP/want" 4<"$E2E_TMP/got"
grep -q "Compile error at Vertex Shader in \[\]" "$E2E_TMP/stderr" || fail "no shader message on standard error"

# --- With the shipped settings ------------------------------------------
e2e_start "$E2E_RUN_DIR"
id=$(e2e_window 40) || fail "no window with the shipped settings"
name=$(xdotool getwindowname "$id")
[[ "$name" == "qelt:"* ]] || fail "caption '$name'"
eval "$(xdotool getwindowgeometry --shell "$id")"
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 400 ] || fail "window ${WIDTH}x${HEIGHT}"
# The title picture (waited for: a loaded machine draws late).
e2e_until "$E2E_HANG_LIMIT" shows_picture || fail "the title does not show its picture"
# A typed key leaves it: the picture is no longer shown (the explanation
# of the controls follows).
e2e_keys "$id" space
e2e_until "$E2E_HANG_LIMIT" eval '! shows_picture' || fail "a key did not leave the title"
e2e_keys "$id" Escape
e2e_wait_exit "$E2E_HANG_LIMIT" || fail "Escape did not end the program"
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE"
[ "$(tail -n 1 "$E2E_TMP/stdout")" = "See you again!" ] || fail "no farewell"
if grep -q "error Can not found" "$E2E_TMP/stdout"; then fail "a shipped setting is missing"; fi
if grep -q "File error" "$E2E_TMP/stdout"; then fail "a shipped file is missing"; fi

# Escape on the title ends the program at once, with the farewell.
e2e_start "$E2E_RUN_DIR"
id=$(e2e_window 40) || fail "no window for Escape on the title"
e2e_until "$E2E_HANG_LIMIT" shows_picture || fail "no title for Escape on the title"
e2e_keys "$id" Escape
e2e_wait_exit "$E2E_HANG_LIMIT" || fail "Escape did not end the title"
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE after Escape on the title"
[ "$(tail -n 1 "$E2E_TMP/stdout")" = "See you again!" ] || fail "no farewell after Escape on the title"
# A context that is not a GLX one (EGL, forced here on X11): the extension
# loader gets no GLX extensions, which the program does not use, and has
# loaded every function the program calls, so nothing is said of it; the
# title shows its picture as above.
# (Mesa's EGL leaves allocations at exit from libraries already unloaded,
# which the leak check cannot tell from ours.)
E2E_ENV=(SDL_VIDEO_X11_FORCE_EGL=1 "ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0")
e2e_start "$E2E_RUN_DIR"
E2E_ENV=()
id=$(e2e_window 40) || fail "no window on an EGL context"
e2e_until "$E2E_HANG_LIMIT" shows_picture || fail "the title does not show its picture on an EGL context"
kill -TERM "$E2E_PID"
e2e_wait_exit "$E2E_HANG_LIMIT" || fail "did not end on an EGL context"
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE on an EGL context"
if grep -q "Error" "$E2E_TMP/stderr"; then fail "an error on an EGL context: $(grep Error "$E2E_TMP/stderr")"; fi
echo "start-up: ok"
