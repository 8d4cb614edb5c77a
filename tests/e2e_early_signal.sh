# SIGTERM and SIGINT in the first moments of the start end the program
# within 2 s with the farewell and exit 0: its own handlers are there before
# the framework starts, and a signal that comes before the window waits for
# it.  The moments: the very first, as the loader hands the process over
# (sent by a preloaded library from its start-up, before that of any
# library the program links), then 0.01 to 0.05 s after the hand-over (the
# executable's relocated data has gone read-only).  Before the hand-over no
# code of the program has run, and loading the libraries alone takes longer
# than 0.01 s on a loaded machine.  Run against the shipped build (the
# second argument, its run directory): the sanitizer runtime of the test
# build takes longer still to start.
source "$(dirname "$0")/e2e.sh"

PRELOAD="$E2E_RUN_DIR/../tests/preload_raise.so"
[ -f "$PRELOAD" ] || fail "no $PRELOAD"
RELEASE_RUN_DIR=${2:-}
[ -x "$RELEASE_RUN_DIR/qelt" ] || fail "no shipped build at '$RELEASE_RUN_DIR' (./run.sh or ./test.sh builds it)"
E2E_RUN_DIR=$(cd "$RELEASE_RUN_DIR" && pwd)
EXE="$E2E_RUN_DIR/qelt"

now() { date +%s.%N; }

# The program ended within 2 s of $2 with the farewell and exit 0.
expect_end() {
    local what=$1 t0=$2 took
    e2e_wait_exit 3 || fail "$what: still running"
    took=$(awk -v a="$t0" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }')
    [ "$E2E_CODE" = 0 ] || fail "$what: exit code $E2E_CODE"
    [ "$(tail -n 1 "$E2E_TMP/stdout")" = "See you again!" ] || fail "$what: no farewell"
    awk -v t="$took" 'BEGIN { exit !(t <= 2) }' || fail "$what: took $took s"
    echo "$what: ended in $took s"
}

for sig in TERM INT; do
    t0=$(now)
    E2E_ENV=("PRELOAD_RAISE=$(kill -l "$sig")" "LD_PRELOAD=$PRELOAD")
    e2e_start "$E2E_RUN_DIR"
    E2E_ENV=()
    expect_end "$sig at the hand-over" "$t0"
done

# Read-only mappings of the executable before relocation: one per
# read-only segment.  Relocation adds one, its relocated data.
readonly_segments=$(readelf -lW "$EXE" | awk '$1 == "LOAD" && $7 == "R" && $8 != "E"' | wc -l)
# Waits until the loader has handed the process over; fails after 5 s.
wait_handover() {
    local n
    for _ in $(seq 1 2500); do
        n=$(grep -c " r--p .* $EXE\$" "/proc/$E2E_PID/maps" 2>/dev/null) || true
        [ "${n:-0}" -gt "$readonly_segments" ] && return 0
        sleep 0.002
    done
    fail "the loader never handed the program over"
}

for sig in TERM INT; do
    for at in 0.01 0.02 0.03 0.04 0.05; do
        e2e_start "$E2E_RUN_DIR"
        wait_handover
        sleep "$at"
        t0=$(now)
        kill "-$sig" "$E2E_PID"
        expect_end "$sig at $at s" "$t0"
    done
done
echo "early signal: ok"
