# SIGTERM and SIGINT in the first moments of the start end the program
# with the farewell and exit 0: its own handlers are there before the
# framework starts, and a signal that comes before the window waits for
# it.  The moments: the very first, as the loader hands the process over
# (sent by a preloaded library from its start-up, before that of any
# library the program links), then 0.01 to 0.05 s after the program's
# handler is in place.  The shipped build's window goes, and its farewell
# comes, within 2 s of its showing; the sanitizer build runs the same table
# under the hang limit.
source "$(dirname "$0")/e2e.sh"

PRELOAD="$E2E_HELPERS/preload_raise.so"
[ -f "$PRELOAD" ] || fail "no $PRELOAD"

# Against the run directory $1 ($2 names the build), each end within $3 s.
table() {
    E2E_RUN_DIR=$1
    local build=$2 limit=$3 sig at
    for sig in TERM INT; do
        # The library writes the moment it sends the signal; the sanitizer
        # runtime lets a library that is not its own load first.
        rm -f "$E2E_TMP/raised"
        E2E_ENV=("PRELOAD_RAISE=$(kill -l "$sig")" "PRELOAD_RAISE_STAMP=$E2E_TMP/raised" "LD_PRELOAD=$PRELOAD"
            "ASAN_OPTIONS=${ASAN_OPTIONS:-}:verify_asan_link_order=0")
        e2e_watch_window
        e2e_start "$E2E_RUN_DIR"
        E2E_ENV=()
        e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$build, $sig at the hand-over: still running"
        [ -s "$E2E_TMP/raised" ] || fail "$build, $sig at the hand-over: the preloaded library sent nothing"
        e2e_check_gone "$build, $sig at the hand-over" "$(cat "$E2E_TMP/raised")" "$limit"
    done
    for sig in TERM INT; do
        for at in 0.01 0.02 0.03 0.04 0.05; do
            e2e_watch_window
            e2e_start "$E2E_RUN_DIR"
            e2e_wait_handler "$sig"
            sleep "$at"
            local t0=$EPOCHREALTIME
            kill "-$sig" "$E2E_PID"
            e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$build, $sig at $at s: still running"
            e2e_check_gone "$build, $sig at $at s" "$t0" "$limit"
        done
    done
}
e2e_both_builds table 2
echo "early signal: ok"
