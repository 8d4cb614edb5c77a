# A program that cannot end by itself is ended by a second signal.  Its
# sound device here is a named pipe that nobody reads (SDL's disk driver),
# so the start-up blocks in the device's open for good: the first SIGTERM
# or SIGINT, the close request, cannot be acted on, and the program stays;
# the second, of either, ends it by that signal within 2 s.  The first
# comes as soon as the program's handlers are in place, and a second after
# that; the second follows half a second after the first.  Run against the
# shipped build (the second argument, its run directory), whose start-up
# times are those of the user's program.
source "$(dirname "$0")/e2e.sh"

RELEASE_RUN_DIR=${2:-}
[ -x "$RELEASE_RUN_DIR/qelt" ] || fail "no shipped build at '$RELEASE_RUN_DIR' (./run.sh or ./test.sh builds it)"
E2E_RUN_DIR=$(cd "$RELEASE_RUN_DIR" && pwd)
LIMIT=2

now() { date +%s.%N; }

# Waits until the program's handlers of SIGINT (bit 0x2 of the caught
# signals) and SIGTERM (0x4000) are in place; fails after 10 s.
wait_handlers() {
    local cgt
    for _ in $(seq 1 1000); do
        cgt=$(awk '/^SigCgt:/ { print $2 }' "/proc/$E2E_PID/status" 2>/dev/null) || true
        if [ -n "$cgt" ] && (((0x$cgt & 0x4002) == 0x4002)); then return 0; fi
        sleep 0.01
    done
    fail "the program's handlers never came"
}

mkfifo "$E2E_TMP/nobody-reads"
for pair in TERM:TERM INT:TERM TERM:INT; do
    first=${pair%:*} second=${pair#*:}
    for at in 0 1; do
        what="$first then $second, the first ${at} s after the handlers"
        E2E_ENV=("SDL_DISKAUDIOFILE=$E2E_TMP/nobody-reads")
        e2e_start "$E2E_RUN_DIR"
        E2E_ENV=()
        wait_handlers
        sleep "$at"
        kill "-$first" "$E2E_PID"
        sleep 0.5
        kill -0 "$E2E_PID" 2>/dev/null || fail "$what: the first signal ended a program that was stuck"
        t0=$(now)
        kill "-$second" "$E2E_PID"
        e2e_wait_exit $((LIMIT + 3)) || fail "$what: still running after the second signal"
        took=$(awk -v a="$t0" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }')
        [ "$E2E_CODE" = $((128 + $(kill -l "$second"))) ] || fail "$what: exit code $E2E_CODE"
        awk -v t="$took" -v l="$LIMIT" 'BEGIN { exit !(t <= l) }' || fail "$what: took $took s"
        echo "$what: ended by SIG$second in $took s"
    done
done
echo "second signal: ok"
