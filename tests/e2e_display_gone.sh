# The program ends when its display goes.  The test's own X server is ended
# under it, by SIGTERM and by SIGKILL, on the title, in the game and at the
# replay prompt (the game ended by B or M), at 60 frames a second and at 2
# (where most of each frame is the pacing wait), three times each, at a
# moment a little later into the screen each time (the six cases of a
# screen side by side, each under an X server of its own).  Each time the
# program has ended within 2 s of the server's end (timed once the server
# is gone): its process is gone, or its main thread has ended and the
# kernel is ending the rest, which a loaded machine can make take longer;
# the process is then gone under the hang limit, with exit code 1 and, as
# the last line of its standard error, the line that says the display is
# gone.  A program still running at 2 s is shown with the share of a core
# it uses: one that spins on the dead connection takes a whole one.  The
# shipped build keeps the 2 s; the sanitizer build runs the same table
# under the hang limit.  The same holds for a server ended during the
# start-up, before the window shows; one gone before the program reaches
# it gives the window error instead.
source "$(dirname "$0")/e2e.sh"

# Ends the test's X server by the signal $1 and waits until it is gone.  A
# killed server leaves its lock file and socket behind: they go too.
end_server() {
    local n=${DISPLAY#:}
    kill "-$1" "$E2E_XVFB"
    wait "$E2E_XVFB" 2>/dev/null || true
    if [ "$(tr -d ' ' 2>/dev/null <"/tmp/.X$n-lock")" = "$E2E_XVFB" ]; then
        rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
    fi
    E2E_XVFB=""
}

# Waits up to $1 seconds (a whole number) for the program to have ended:
# gone, or its main thread ended (the exit made), with only the kernel's
# ending of its other threads left.  That can take seconds on a loaded
# machine: the last thread to go unmaps the process, and one of Mesa's
# (its shader cache's) runs at the lowest priority.  ENDED_AT: the moment.
wait_ended() {
    local deadline=$((${EPOCHREALTIME/./} + $1 * 1000000)) stat
    while [ "${EPOCHREALTIME/./}" -lt "$deadline" ]; do
        stat=$(cat "/proc/$E2E_PID/stat" 2>/dev/null) || { ENDED_AT=$EPOCHREALTIME; return 0; }
        stat=${stat##*) }
        [ "${stat%% *}" = Z ] && { ENDED_AT=$EPOCHREALTIME; return 0; }
        sleep 0.02
    done
    return 1
}
# The share of a core the process $1 uses over the next second.
cpu_share() {
    local a b
    a=$(cpu_ticks "$1") || { echo "none (it ended)"; return 0; }
    sleep 1
    b=$(cpu_ticks "$1") || { echo "none (it ended)"; return 0; }
    echo "$(((b - a) * 100 / $(getconf CLK_TCK)))%"
}
# The processor time the process $1 has used, in clock ticks (user and
# system); fails once it has gone.
cpu_ticks() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    awk '{ print $12 + $13 }' <<<"${stat##*)}"
}

# Brings the program to the screen $2 (title, game, or prompt: the game
# ended by the key $3); $1 names the case and its pictures.
reach() {
    case $2 in
        title) expect "$1" title "$1-title" ;;
        game) to_game "$1" ;;
        prompt)
            to_game "$1"
            e2e_keys "$id" "$3"
            expect "$1" prompt "$1-prompt"
            ;;
    esac
}

# One case, run in a subshell with an X server and files of its own: the
# program in the run directory $2 brought to the screen $3 (the game ended
# by the key $4), the server ended $5 s later by the signal $6, the end
# expected within $7 s; $1 names the case.
one_case() {
    local what=$1 dir=$2 screen=$3 key=$4 at=$5 sig=$6 limit=$7 t0 took gone share
    E2E_TMP=$(mktemp -d "$E2E_TMP/case-XXXXXX")
    E2E_PID="" E2E_XVFB="" E2E_WATCH=""
    trap e2e_cleanup EXIT
    e2e_start_server
    e2e_start "$dir"
    id=$(e2e_window 40) || fail "$what: no window"
    reach "$what" "$screen" "$key"
    sleep "$at"
    end_server "$sig"
    await_end "$what" "$limit"
    said_gone "$what"
    echo "$what: ended in $TOOK s, gone in $GONE s"
}

# Times the program's end from now, the server just ended: it must have
# ended within $2 s, and be gone under the hang limit; $1 names the case.
# TOOK and GONE: the seconds to its main thread's end and to its going.
await_end() {
    local what=$1 limit=$2 t0=$EPOCHREALTIME share="none (it had ended)"
    if ! wait_ended "$limit"; then
        share=$(cpu_share "$E2E_PID")
        wait_ended "$E2E_HANG_LIMIT" ||
            fail "$what: still running $E2E_HANG_LIMIT s after the display went, using $share of a core"
    fi
    TOOK=$(awk -v a="$t0" -v b="$ENDED_AT" 'BEGIN { printf "%.2f", b - a }')
    e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$what: its main thread ended, the process $E2E_HANG_LIMIT s later not"
    GONE=$(awk -v a="$t0" -v b="$E2E_ENDED" 'BEGIN { printf "%.2f", b - a }')
    awk -v t="$TOOK" -v l="$limit" 'BEGIN { exit !(t <= l) }' ||
        fail "$what: ended $TOOK s after the display went (using $share of a core at $limit s)"
}
# The end of a program whose display went: exit code 1 and, as the last
# line of its standard error, the line that says so.
said_gone() {
    [ "$E2E_CODE" = 1 ] || fail "$1: exit code $E2E_CODE"
    [ "$(tail -n 1 "$E2E_TMP/stderr")" = "error: the display is gone (the connection to \"$DISPLAY\" was lost)" ] ||
        fail "$1: no line that says the display is gone"
}

# Seconds from the program's start to its window's showing, in the run
# directory $1, alone under a server of its own.
startup_time() {
    (
        E2E_TMP=$(mktemp -d "$E2E_TMP/case-XXXXXX")
        E2E_PID="" E2E_XVFB="" E2E_WATCH=""
        trap e2e_cleanup EXIT
        e2e_start_server
        local t0=$EPOCHREALTIME
        e2e_start "$1"
        until xdotool search --onlyvisible --pid "$E2E_PID" >/dev/null 2>&1; do
            kill -0 "$E2E_PID" 2>/dev/null || fail "start-up: the program ended without a window"
            sleep 0.005
        done
        awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'
    )
}

# One case of the start-up, as one_case: the server ended by the signal $4
# $3 s after the program's start, before its window shows; the end
# expected within $5 s.  A program that had not reached the server yet
# ends with the window error (exit code 1 too), any other with the line.
startup_case() {
    local what=$1 dir=$2 at=$3 sig=$4 limit=$5
    E2E_TMP=$(mktemp -d "$E2E_TMP/case-XXXXXX")
    E2E_PID="" E2E_XVFB="" E2E_WATCH=""
    trap e2e_cleanup EXIT
    e2e_start_server
    e2e_start "$dir"
    sleep "$at"
    end_server "$sig"
    await_end "$what" "$limit"
    if [ "$E2E_CODE" = 1 ] && grep -qx 'error @Win::OpenWin()' "$E2E_TMP/stdout"; then
        echo "$what: the window error, ended in $TOOK s, gone in $GONE s"
        return 0
    fi
    said_gone "$what"
    echo "$what: the line, ended in $TOOK s, gone in $GONE s"
}

# Waits for the cases the caller started side by side (their processes in
# its array pids, their output in case-N.log) and shows what each said;
# when any failed, the test fails, naming $1.
await_cases() {
    local n failed=""
    for n in "${!pids[@]}"; do
        wait "${pids[n]}" || failed=1
        cat "$E2E_TMP/case-$n.log"
    done
    [ -z "$failed" ] || { echo "FAIL: $1 (above)" >&2; exit 1; }
}

# Against the run directory $1 ($2 names the build), each end within $3 s.
# The cases of a screen run side by side, each with its own server.
table() {
    E2E_RUN_DIR=$1
    local build=$2 limit=$3 fps dir screen sig at key pids
    for fps in 60 2; do
        dir=$(e2e_rate_dir "$fps" "$build")
        for screen in title game prompt; do
            pids=()
            for sig in TERM KILL; do
                key=b
                for at in 0 0.3 0.7; do
                    (one_case "$build, Fps $fps, SIG$sig on the $screen at $at s" \
                        "$dir" "$screen" "$key" "$at" "$sig" "$limit") >"$E2E_TMP/case-${#pids[@]}.log" 2>&1 &
                    pids+=($!)
                    key=m
                done
            done
            await_cases "$build, Fps $fps, on the $screen"
        done
    done
}
# The start-up's table: the server ended by SIGTERM and by SIGKILL at
# moments spread over the build's start-up up to its window (fractions of
# the time it takes alone), the cases of a signal side by side, which
# makes each start-up longer and the moments fall earlier in it.
startup_table() {
    E2E_RUN_DIR=$1
    local build=$2 limit=$3 dir=$1 full sig f at pids
    full=$(startup_time "$dir") || { echo "FAIL: $build: no window in the start-up's timing" >&2; exit 1; }
    echo "$build: the window shows $full s after the start"
    for sig in TERM KILL; do
        pids=()
        for f in 0 0.1 0.2 0.3 0.45 0.6 0.8 0.95; do
            at=$(awk -v t="$full" -v f="$f" 'BEGIN { printf "%.3f", t * f }')
            (startup_case "$build, SIG$sig in the start-up at $at s ($f of it)" "$dir" "$at" "$sig" "$limit") \
                >"$E2E_TMP/case-${#pids[@]}.log" 2>&1 &
            pids+=($!)
        done
        await_cases "$build, SIG$sig in the start-up"
    done
}

# The server e2e.sh started is not needed: each case starts its own.
e2e_end "$E2E_XVFB"
E2E_XVFB=""
e2e_both_builds startup_table 2
e2e_both_builds table 2
echo "display gone: ok"
