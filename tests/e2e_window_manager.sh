# A window manager that the program did not find at its start-up, as when
# a session's manager and the game start at the same moment: the program
# shows its window the way it does with no manager, with a focus request
# of its own once the window is mapped.  A manager that maps the window in
# a frame it shows only later (fluxbox does, while it starts) has the
# server refuse that request.  The program says so in one line on standard
# error and goes on: once the frame shows, so does the title picture, and
# Escape ends the program with the farewell and exit 0.  With the frame
# shown first nothing is refused, and nothing is said.  Both builds, each
# step under the hang limit.  The manager is tests/e2e_wm.cpp: it shows the
# frame when the test tells it, once the program has answered, so that no
# row depends on when the request meets the server.
#
# A manager that takes the window's map request and never maps the window
# (as one that lost the request while it started): the start-up does not
# wait for good.  10 s into its wait for the window it ends with the line
# that says the window was never shown and exit code 1; a SIGTERM while it
# waits ends it 2 s into the wait, with the line that says a signal ended
# the start.  The shipped build is held to 13 s from the manager's taking
# the request (10 s and what a loaded machine adds), and to 3 s from the
# signal, sent once the request was taken; the sanitizer build to the hang
# limit.
source "$(dirname "$0")/e2e.sh"

REFUSED="warning: the display refused a request (X_SetInputFocus: BadMatch (invalid parameter attributes));"
REFUSED+=" the program goes on"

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
NEVER="error: the game's window was never shown"

# Waits up to $2 s for the program to end; $1 names the case.  Then its
# exit code must be 1 and the last line of its standard error $3, and
# nothing of it left running.
expect_never_shown() {
    local what=$1 limit=$2 line=$3 t0=$EPOCHREALTIME took
    e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$what: still running after $E2E_HANG_LIMIT s (limit $limit s)"
    took=$(e2e_since "$t0")
    [ "$E2E_CODE" = 1 ] || fail "$what: exit code $E2E_CODE"
    [ "$(tail -n 1 "$E2E_TMP/stderr")" = "$line" ] || fail "$what: not the line \"$line\""
    ! grep -q "See you again!" "$E2E_TMP/stdout" || fail "$what: a farewell"
    awk -v t="$took" -v l="$limit" 'BEGIN { exit !(t <= l) }' || fail "$what: ended after $took s"
    echo "$what: ended in $took s"
}

# The manager that never maps, against the run directory $1 ($2 names
# the build; the wait's end held to $3 s, the signal's to $4 s).
never_table() {
    E2E_RUN_DIR=$1
    local build=$2 what
    what="$build, the window never mapped"
    wm_start never-map
    e2e_start "$E2E_RUN_DIR"
    e2e_until "$E2E_HANG_LIMIT" wm_says took || fail "$what: the map request never came"
    expect_never_shown "$what" "$3" "$NEVER (the window manager did not show it within 10 s)"
    wm_end
    what="$build, the window never mapped, SIGTERM in the wait"
    wm_start never-map
    e2e_start "$E2E_RUN_DIR"
    e2e_until "$E2E_HANG_LIMIT" wm_says took || fail "$what: the map request never came"
    kill -TERM "$E2E_PID"
    expect_never_shown "$what" "$4" "$NEVER (the window manager did not show it; the start was ended by a signal)"
    wm_end
}
never_both() {
    if [ "$2" = shipped ]; then never_table "$1" "$2" 13 3; else never_table "$1" "$2" "$3" "$3"; fi
}

e2e_both_builds table "$E2E_HANG_LIMIT"
e2e_both_builds never_both "$E2E_HANG_LIMIT"
echo "window manager: ok"
