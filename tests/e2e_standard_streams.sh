# A program started with a standard stream closed (as some launchers and
# scripts start programs: `>&-`, `2>&-`, `<&-`) runs as any other: each
# closed descriptor is /dev/null once it runs, so that no descriptor the
# program or a library opens takes its number (the X connection as
# standard output froze the game).  Each row ends the program three ways:
# Escape on the title, SIGTERM before the window shows, and Escape in the
# game, reached from the title through the controls with Return.  Each
# ends with exit code 0, its window gone within 2 s of the key or signal
# (of the window's showing, for the signal that came before it) on the
# shipped build, and the farewell as soon, where standard output is open
# to show it; the sanitizer build runs the same rows under the hang limit.
source "$(dirname "$0")/e2e.sh"

# The rows: the descriptors closed, and what the row is called.
rows=("1:standard output closed" "2:standard error closed" "0:standard input closed"
    "1 2:standard output and error closed" "0 1 2:all three closed")

# Each closed descriptor of the running program is /dev/null; $1 names the
# case.
expect_null() {
    local fd to
    for fd in "${E2E_CLOSED[@]}"; do
        to=$(readlink "/proc/$E2E_PID/fd/$fd" || echo "(closed)")
        [ "$to" = /dev/null ] || fail "$1: descriptor $fd is $to, not /dev/null"
    done
}

# Against the run directory $1 ($2 names the build), each end within $3 s.
table() {
    E2E_RUN_DIR=$1
    local build=$2 limit=$3 row what way name sent
    for row in "${rows[@]}"; do
        read -r -a E2E_CLOSED <<<"${row%%:*}"
        for way in "Escape on the title" "TERM before the window" "Escape in the game"; do
            what="$build, ${row#*:}, $way"
            name="$build-${E2E_CLOSED[*]// /}-${way// /-}"
            e2e_watch_window
            e2e_start "$E2E_RUN_DIR"
            if [ "$way" = "TERM before the window" ]; then
                e2e_wait_handler TERM
                expect_null "$what"
                sent=$EPOCHREALTIME
                kill -TERM "$E2E_PID"
            else
                id=$(e2e_window "$E2E_HANG_LIMIT") || fail "$what: no window"
                expect_null "$what"
                if [ "$way" = "Escape in the game" ]; then
                    to_game "$name"
                else
                    expect "$what" title "$name-title"
                fi
                e2e_keys "$id" Escape
                sent=$E2E_KEYS_AT
            fi
            e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$what: still running $E2E_HANG_LIMIT s after the quit"
            e2e_check_gone "$what" "$sent" "$limit"
        done
        E2E_CLOSED=()
    done
}
e2e_both_builds table 2
echo "standard streams: ok"
