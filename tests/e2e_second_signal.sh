# A program that cannot end by itself is ended by a second signal.  Its
# sound device here is a named pipe that nobody reads (SDL's disk driver),
# so the start-up blocks in the device's open for good: the first SIGTERM
# or SIGINT, the close request, cannot be acted on, and the program stays;
# the second, of either, ends it by that signal.  The first comes as soon
# as the program's handlers are in place, or a second later; the second
# half a second after the first.  The shipped build ends within 2 s of the
# second signal; the sanitizer build runs the same table under the hang
# limit.
source "$(dirname "$0")/e2e.sh"

mkfifo "$E2E_TMP/nobody-reads"

# Against the run directory $1 ($2 names the build), each end within $3 s.
table() {
    E2E_RUN_DIR=$1
    local build=$2 limit=$3 pair first second at what t0 took
    for pair in TERM:TERM INT:TERM TERM:INT; do
        first=${pair%:*} second=${pair#*:}
        for at in 0 1; do
            what="$build, $first then $second, the first $at s after the handlers"
            E2E_ENV=("SDL_DISKAUDIOFILE=$E2E_TMP/nobody-reads")
            e2e_start "$E2E_RUN_DIR"
            E2E_ENV=()
            e2e_wait_handler TERM
            e2e_wait_handler INT
            sleep "$at"
            kill "-$first" "$E2E_PID"
            sleep 0.5
            kill -0 "$E2E_PID" 2>/dev/null || fail "$what: the first signal ended a program that was stuck"
            t0=$EPOCHREALTIME
            kill "-$second" "$E2E_PID"
            e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$what: still running after the second signal"
            took=$(awk -v a="$t0" -v b="$E2E_ENDED" 'BEGIN { printf "%.2f", b - a }')
            [ "$E2E_CODE" = $((128 + $(kill -l "$second"))) ] || fail "$what: exit code $E2E_CODE"
            awk -v t="$took" -v l="$limit" 'BEGIN { exit !(t <= l) }' || fail "$what: took $took s"
            echo "$what: ended by SIG$second in $took s"
        done
    done
}
e2e_both_builds table 2
echo "second signal: ok"
