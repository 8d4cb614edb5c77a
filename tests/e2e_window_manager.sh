# A window manager that the program did not find at its start-up, as when
# a session's manager and the game start at the same moment: the program
# shows its window the way it does with no manager, with a focus request
# of its own once the window is mapped.  A manager that maps the window in
# a frame it shows only later (fluxbox does, while it starts) has the
# server refuse that request.  The program says so in one line on standard
# error and goes on: once the frame shows, so does the title picture, and
# Escape ends the program with the farewell and exit 0.  With the frame
# shown first nothing is refused, and nothing is said.  Both builds, each
# step under the hang limit (nothing here is timed).  The manager is
# tests/e2e_wm.cpp: it shows the frame when the test tells it, once the
# program has answered, so that no row depends on when the request meets
# the server.
source "$(dirname "$0")/e2e.sh"

WM="$E2E_HELPERS/e2e_wm"
[ -x "$WM" ] || fail "no $WM"
REFUSED="warning: the display refused a request (X_SetInputFocus: BadMatch (invalid parameter attributes));"
REFUSED+=" the program goes on"

# Starts the manager in the mode $1 and waits until the display is its;
# WM_IN is its standard input, $E2E_TMP/wm.out its output.
E2E_WM=""
wm_start() {
    rm -f "$E2E_TMP/wm.in"
    mkfifo "$E2E_TMP/wm.in"
    : >"$E2E_TMP/wm.out"
    "$WM" "$1" <"$E2E_TMP/wm.in" >"$E2E_TMP/wm.out" 2>"$E2E_TMP/wm.err" &
    E2E_WM=$!
    exec {WM_IN}>"$E2E_TMP/wm.in"
    e2e_until "$E2E_HANG_LIMIT" wm_says managing || fail "the window manager did not start: $(cat "$E2E_TMP/wm.err")"
}
# Whether the manager has said a line that starts with $1.
wm_says() { grep -q "^$1" "$E2E_TMP/wm.out"; }
# Ends the manager: the end of its input.
wm_end() {
    exec {WM_IN}>&-
    e2e_await "$E2E_WM" 10
    e2e_end "$E2E_WM"
    E2E_WM=""
}
# Whether the program has said that the request was refused, or has ended.
refused_or_ended() { grep -qF "$REFUSED" "$E2E_TMP/stderr" || ! kill -0 "$E2E_PID" 2>/dev/null; }

# Against the run directory $1 ($2 names the build).
table() {
    E2E_RUN_DIR=$1
    local build=$2 mode what said want
    for mode in frame-later frame-first; do
        what="$build, the frame shown ${mode#frame-}"
        wm_start "$mode"
        e2e_start "$E2E_RUN_DIR"
        e2e_until "$E2E_HANG_LIMIT" wm_says mapped || fail "$what: the window was never mapped"
        want=0
        if [ "$mode" = frame-later ]; then
            want=1
            e2e_until "$E2E_HANG_LIMIT" refused_or_ended || fail "$what: no word of the refused request"
            if ! kill -0 "$E2E_PID" 2>/dev/null; then
                e2e_wait_exit 10 || true
                fail "$what: the program ended at the refused request, exit code ${E2E_CODE:-?}"
            fi
            echo >&"$WM_IN"
            e2e_until "$E2E_HANG_LIMIT" wm_says "frames shown" || fail "$what: the frame was not shown"
        fi
        id=$(e2e_window "$E2E_HANG_LIMIT") || fail "$what: no window"
        e2e_until "$E2E_HANG_LIMIT" shows_picture || fail "$what: the title does not show its picture"
        e2e_keys "$id" Escape
        e2e_expect_end "$what" "$E2E_KEYS_AT" "$E2E_HANG_LIMIT"
        said=$(grep -c "refused a request" "$E2E_TMP/stderr" || true)
        [ "$said" = "$want" ] || fail "$what: $said lines of refused requests, not $want"
        [ "$want" = 0 ] || grep -qxF "$REFUSED" "$E2E_TMP/stderr" || fail "$what: not the line of the focus request"
        wm_end
    done
}
e2e_both_builds table "$E2E_HANG_LIMIT"
echo "window manager: ok"
