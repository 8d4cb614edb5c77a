# A program started with a standard stream closed (as some launchers and
# scripts start programs: `>&-`, `2>&-`, `<&-`) runs as any other: each
# closed descriptor is /dev/null once it runs, so that no descriptor the
# program or a library opens takes its number (the X connection as
# standard output froze the game); the title shows, and Escape ends the
# program with exit code 0, its window gone within 2 s of the key on the
# shipped build (and the farewell, where standard output is open to show
# it); the sanitizer build runs the same rows under the hang limit.
source "$(dirname "$0")/e2e.sh"

# The rows: the descriptors closed, and what the row is called.
rows=("1:standard output closed" "2:standard error closed" "0:standard input closed"
    "0 1 2:all three closed")

# Against the run directory $1 ($2 names the build), each end within $3 s.
table() {
    E2E_RUN_DIR=$1
    local build=$2 limit=$3 row what fd to
    for row in "${rows[@]}"; do
        what="$build, ${row#*:}"
        read -r -a E2E_CLOSED <<<"${row%%:*}"
        e2e_watch_window
        e2e_start "$E2E_RUN_DIR"
        id=$(e2e_window "$E2E_HANG_LIMIT") || fail "$what: no window"
        for fd in "${E2E_CLOSED[@]}"; do
            to=$(readlink "/proc/$E2E_PID/fd/$fd" || echo "(closed)")
            [ "$to" = /dev/null ] || fail "$what: descriptor $fd is $to, not /dev/null"
        done
        expect "$what" title "$build-${E2E_CLOSED[*]// /}-title"
        e2e_keys "$id" Escape
        e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$what: still running $E2E_HANG_LIMIT s after Escape"
        e2e_check_gone "$what, Escape" "$E2E_KEYS_AT" "$limit"
        E2E_CLOSED=()
    done
}
e2e_both_builds table 2
echo "standard streams: ok"
