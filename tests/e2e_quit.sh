# Every way of ending the program ends it at once, whatever the frame rate
# and whenever it comes: SIGTERM before the window shows, and SIGTERM,
# Escape and the close box during the first paced wait and after some
# frames, at 60, 0.0001 and 1e-30 frames a second.  Each ends with the
# farewell and exit 0; the shipped build's window goes, and its farewell
# comes, within 2 s of the signal or key (of its showing, for the signal
# that came before it); the sanitizer build runs the same table under the
# hang limit.  A play loop held up after the quit fails that check; a
# teardown held up after the farewell does not.
# Without a display that shows windows the program says so and stops; the
# files it reads, given as named pipes, are refused without blocking it.
source "$(dirname "$0")/e2e.sh"

CLOSE="$E2E_HELPERS/e2e_close"

# Ends the program by $1 (TERM, INT, Escape or close) on the window $2;
# SENT_AT: the moment the signal, key or close message went.
end_by() {
    case $1 in
        TERM | INT) SENT_AT=$EPOCHREALTIME; kill "-$1" "$E2E_PID" ;;
        Escape) e2e_keys "$2" Escape; SENT_AT=$E2E_KEYS_AT ;;
        close) SENT_AT=$("$CLOSE" "$2") || fail "could not send the close message" ;;
    esac
}

# --- The table: rates by moments by ways ---------------------------------
# Against the run directory $1 ($2 names the build), each end within $3 s.
table() {
    E2E_RUN_DIR=$1
    local build=$2 limit=$3 fps dir moment way id
    for fps in 60 0.0001 1e-30; do
        dir=$(e2e_rate_dir "$fps" "$build")
        # Before the window shows: only a signal can come, once the
        # program's handler is there to meet it.
        e2e_watch_window
        e2e_start "$dir"
        e2e_wait_handler TERM
        end_by TERM ""
        e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$build, Fps $fps, TERM before the window: still running"
        e2e_check_gone "$build, Fps $fps, TERM before the window" "$SENT_AT" "$limit"
        for moment in "first wait:0.3" "after frames:1.5"; do
            for way in TERM Escape close; do
                e2e_watch_window
                e2e_start "$dir"
                id=$(e2e_window 40) || fail "$build, Fps $fps: no window"
                sleep "${moment#*:}"
                end_by "$way" "$id"
                e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$build, Fps $fps, $way at ${moment%:*}: still running"
                e2e_check_gone "$build, Fps $fps, $way at ${moment%:*}" "$SENT_AT" "$limit"
            done
        done
    done
}
e2e_both_builds table 2

# --- A program held up after the quit ------------------------------------
# The shipped build with tests/preload_hold.cpp, each way of ending: a play
# loop that goes on for 3 s once the window has hidden fails the table's
# check on its farewell (the window goes in time); a teardown held up for
# 3 s after the farewell passes it, and the process ends that much later.
HOLD="$E2E_HELPERS/preload_hold.so"
[ -f "$HOLD" ] || fail "no $HOLD"
sanitizer=$E2E_RUN_DIR
E2E_RUN_DIR=$(cd "$E2E_SHIPPED_ARG" && pwd)
dir=$(e2e_rate_dir 60 shipped)
for held in loop teardown; do
    hold=PRELOAD_HOLD_LOOP
    [ "$held" = loop ] || hold=PRELOAD_HOLD_END
    for way in "TERM before the window" TERM Escape close; do
        what="shipped, Fps 60, $way, the $held held 3 s"
        e2e_watch_window
        E2E_ENV=("$hold=3" "LD_PRELOAD=$HOLD")
        e2e_start "$dir"
        E2E_ENV=()
        if [ "$way" = "TERM before the window" ]; then
            e2e_wait_handler TERM
            end_by TERM ""
        else
            id=$(e2e_window 40) || fail "$what: no window"
            sleep 1.5
            end_by "$way" "$id"
        fi
        e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$what: still running"
        # The check ends the test where it fails: here, in a subshell.
        code=0
        verdict=$(e2e_check_gone "$what" "$SENT_AT" 2 2>&1) || code=$?
        e2e_end "$E2E_WATCH"
        E2E_WATCH=""
        line=$(grep -m 1 "^FAIL: " <<<"$verdict" || true)
        if [ "$held" = loop ]; then
            [ "$code" != 0 ] || fail "$what: the check passed: $verdict"
            [[ "$line" == "FAIL: $what: the farewell came after "* ]] ||
                fail "$what: not the farewell's failure: ${line:-$verdict}"
            echo "$what: the check fails: ${line#FAIL: $what: }"
        else
            [ "$code" = 0 ] || fail "$what: the check failed: ${line:-$verdict}"
            awk -v a="$SENT_AT" -v b="$E2E_ENDED" 'BEGIN { exit !(b - a >= 3) }' ||
                fail "$what: the teardown was not held up: $verdict"
            echo "$verdict"
        fi
    done
done
E2E_RUN_DIR=$sanitizer

# The rest runs the sanitizer build, under the hang limit.
LIMIT=$E2E_HANG_LIMIT

# --- No display that shows windows ---------------------------------------
# Each stops at once with the window error and the reason on the next line.
nodisplay() {
    local what=$1 reason=$2
    shift 2
    local t0=$EPOCHREALTIME
    E2E_ENV=("$@")
    e2e_start "$E2E_RUN_DIR"
    E2E_ENV=()
    e2e_wait_exit $((LIMIT + 1)) || fail "$what: still running"
    [ "$E2E_CODE" = 1 ] || fail "$what: exit code $E2E_CODE"
    grep -A1 -x "error @Win::OpenWin()" "$E2E_TMP/stdout" | tail -n 1 >"$E2E_TMP/reason"
    grep -q -- "$reason" "$E2E_TMP/reason" || fail "$what: reason '$(cat "$E2E_TMP/reason")'"
    [ "$(tail -n 1 "$E2E_TMP/stdout")" = "$(cat "$E2E_TMP/reason")" ] || fail "$what: output goes on after the reason"
    if grep -q "GL_VERSION\|See you again!" "$E2E_TMP/stdout"; then fail "$what: it went on"; fi
    echo "$what: stopped in $(e2e_since "$t0") s: $(cat "$E2E_TMP/reason")"
}
nodisplay "no DISPLAY" "neither DISPLAY nor WAYLAND_DISPLAY is set" -u DISPLAY -u WAYLAND_DISPLAY
nodisplay "no server at the display" 'no display could be opened (DISPLAY=":1999"' -u WAYLAND_DISPLAY DISPLAY=:1999
nodisplay "a driver that draws nowhere" 'the video driver "offscreen" shows no window' SDL_VIDEODRIVER=offscreen

# --- Named pipes where files are read ------------------------------------
# Settings: refused like a missing file; the program starts without them.
# (A pipe for the memory image stops the start: tests/e2e_files.sh.)
pipes="$E2E_TMP/pipes"
mkdir -p "$pipes"
cp "$E2E_RUN_DIR/qelt" "$pipes/"
ln -s "$E2E_RUN_DIR/qelt.bin" "$pipes/"
mkfifo "$pipes/env.ini"
e2e_start "$pipes"
e2e_window 40 >/dev/null || fail "a pipe for env.ini: no window"
t0=$EPOCHREALTIME
kill -TERM "$E2E_PID"
e2e_expect_end "a pipe for env.ini" "$t0" "$LIMIT"
[ "$(head -n 1 "$E2E_TMP/stdout")" = "File error [env.ini]" ] || fail "a pipe for env.ini: $(head -n 1 "$E2E_TMP/stdout")"
# Shaders and pictures: each refused with its own line.
rm "$pipes/env.ini"
cp "$E2E_RUN_DIR/env.ini" "$pipes/"
for f in filter.shader font.shader font.bmp qelt-title.bmp; do mkfifo "$pipes/$f"; done
e2e_start "$pipes"
e2e_window 40 >/dev/null || fail "pipes for the files: no window"
t0=$EPOCHREALTIME
kill -TERM "$E2E_PID"
e2e_expect_end "pipes for the files" "$t0" "$LIMIT"
for line in "File error [filter.shader]" "File error [font.shader]" ">File error [font.bmp]" \
    ">File error [qelt-title.bmp]"; do
    grep -qxF "$line" "$E2E_TMP/stdout" || fail "pipes for the files: no line '$line'"
done
echo "quit: ok"
