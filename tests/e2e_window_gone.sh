# The program ends when another program destroys its window: `xdotool
# windowclose` (XDestroyWindow) on the title, on the controls screen and in
# a game, and a window manager that put the window in a frame of its own
# and then destroys the frame, the window with it (tests/e2e_wm.cpp,
# frame-destroy).  Each time the program has ended within 2 s of the
# destruction (the shipped build; the sanitizer build under the hang
# limit), with exit code 1, no farewell, and as the last line of its
# standard error the line that says the game's window is gone (its
# destruction seen, or the display's refusal of a request on it, whichever
# the program meets first); its process is gone, nothing of it left.
source "$(dirname "$0")/e2e.sh"

GONE="error: the game's window is gone ("

# Waits up to $2 s from the time $3 for the program's main thread to end,
# then up to the hang limit for the process to go; $1 names the case.
await_gone() {
    local what=$1 limit=$2 t0=$3 stat took
    while :; do
        stat=$(cat "/proc/$E2E_PID/stat" 2>/dev/null) || break
        stat=${stat##*) }
        [ "${stat%% *}" = Z ] && break
        [ "$(e2e_since "$t0" | tr -d .)" -le $((E2E_HANG_LIMIT * 10)) ] ||
            fail "$what: still running $E2E_HANG_LIMIT s after its window was destroyed"
        sleep 0.02
    done
    took=$(e2e_since "$t0")
    e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$what: its main thread ended, the process $E2E_HANG_LIMIT s later not"
    [ "$E2E_CODE" = 1 ] || fail "$what: exit code $E2E_CODE"
    [[ "$(tail -n 1 "$E2E_TMP/stderr")" == "$GONE"* ]] || fail "$what: no line that says the window is gone"
    [ "$(grep -c "^error:" "$E2E_TMP/stderr")" = 1 ] || fail "$what: more than one line of error"
    ! grep -q "See you again!" "$E2E_TMP/stdout" || fail "$what: a farewell"
    awk -v t="$took" -v l="$limit" 'BEGIN { exit !(t <= l) }' || fail "$what: ended $took s after the destruction"
    echo "$what: ended in $took s: $(tail -n 1 "$E2E_TMP/stderr")"
}

# Brings the program to the screen $2 (title, controls or game); $1 names
# the case and its pictures.
reach() {
    case $2 in
        title) expect "$1" title "$1-title" ;;
        controls)
            expect "$1" title "$1-title"
            e2e_keys "$id" Return
            expect "$1" explanation "$1-explain" "$E2E_TMP/$1-title.png"
            ;;
        game) to_game "$1" ;;
    esac
}

# Against the run directory $1 ($2 names the build), each end within $3 s.
table() {
    E2E_RUN_DIR=$1
    local build=$2 limit=$3 screen what t0
    for screen in title controls game; do
        what="$build, destroyed on the $screen"
        e2e_start "$E2E_RUN_DIR"
        id=$(e2e_window "$E2E_HANG_LIMIT") || fail "$what: no window"
        reach "$what" "$screen"
        t0=$EPOCHREALTIME
        xdotool windowclose "$id"
        await_gone "$what" "$limit" "$t0"
    done
    for screen in title game; do
        what="$build, its frame destroyed on the $screen"
        wm_start frame-destroy
        e2e_start "$E2E_RUN_DIR"
        id=$(e2e_window "$E2E_HANG_LIMIT") || fail "$what: no window"
        reach "$what" "$screen"
        t0=$EPOCHREALTIME
        echo >&"$WM_IN"
        e2e_until "$E2E_HANG_LIMIT" wm_says "frames destroyed" || fail "$what: the frame was not destroyed"
        await_gone "$what" "$limit" "$t0"
        wm_end
    done
}
e2e_both_builds table 2
echo "window gone: ok"
