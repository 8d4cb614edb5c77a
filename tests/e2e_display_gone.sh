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
# under the hang limit.
#
# A server ended during the start-up, before the window shows, ends the
# program the same way; one gone before the program reaches it gives the
# window error instead.  There the end cannot be held to 2 s: a step of the
# start-up that does not touch the display (the shaders compiled on the
# processor, the files loaded) runs to its end before the next request
# meets the loss, and on a busy machine that step alone takes seconds.
# What does not grow with the load is the work: the processor time a
# start-up uses is the same on an idle machine and beside three busy loops
# per core, while its wall time grows several times over.  So a start-up
# case is held to processor time: after the display went the program may
# use at most twice what a whole undisturbed start-up used, measured in the
# same run on the same build (its rest of the start-up, and an end that
# may cost as much again: the window error's exit runs the sanitizer
# build's leak check), and at least half a second, for a start-up so short
# that the clock's ticks and the noise of one measurement count.  A
# program that spins on the dead connection passes that bound within the
# time the bound takes at the share of a core it gets, and fails then, at
# once; one that waits on it uses no processor time but never ends, and
# the hang limit, the only wall-clock limit of a start-up case, catches
# it.  (A loss after the window meets the same handler in the table's
# rows, held to 2 s of wall time.)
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
# With $2 and $3, the program's processor time is watched too: once it has
# used more than $2 clock ticks since it had used $3, the wait fails at
# once with status 2.  USED: the ticks since $3 at the last look (none
# when the program was gone at the first).
wait_ended() {
    local deadline=$((${EPOCHREALTIME/./} + $1 * 1000000)) stat f
    while [ "${EPOCHREALTIME/./}" -lt "$deadline" ]; do
        stat=$(cat "/proc/$E2E_PID/stat" 2>/dev/null) || { ENDED_AT=$EPOCHREALTIME; return 0; }
        # From the state on: user and system time are the 12th and 13th.
        read -ra f <<<"${stat##*) }"
        [ -z "${2:-}" ] || USED=$((f[11] + f[12] - $3))
        [ "${f[0]}" = Z ] && { ENDED_AT=$EPOCHREALTIME; return 0; }
        [ -z "${2:-}" ] || [ "$USED" -le "$2" ] || return 2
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
    echo "$(((b - a) * 100 / HZ))%"
}
# The processor time the process $1 has used, in clock ticks (user and
# system); fails once it has gone.
cpu_ticks() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    awk '{ print $12 + $13 }' <<<"${stat##*)}"
}
HZ=$(getconf CLK_TCK)
# The clock ticks $1 in seconds.
secs() { awk -v t="$1" -v h="$HZ" 'BEGIN { printf "%.2f", t / h }'; }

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
# With $3 and $4, it may use at most $3 clock ticks of processor time
# after it had used $4 (the display's going), and fails as it passes them.
# TOOK and GONE: the seconds to its main thread's end and to its going;
# USED: the ticks it used after $4, as wait_ended gives them.
await_end() {
    local what=$1 limit=$2 t0=$EPOCHREALTIME share="none (it had ended)" rc=0
    USED=""
    wait_ended "$limit" "${@:3}" || rc=$?
    [ "$rc" != 2 ] ||
        fail "$what: still running $(e2e_since "$t0") s after the display went, having used $(secs "$USED") s" \
            "of processor time since (held to $(secs "$3") s), using $(cpu_share "$E2E_PID") of a core"
    if [ "$rc" = 1 ]; then
        share=$(cpu_share "$E2E_PID")
        { [ "$limit" -lt "$E2E_HANG_LIMIT" ] && wait_ended $((E2E_HANG_LIMIT - limit - 1)); } ||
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

# The program's start-up to its window, in the run directory $1, alone
# under a server of its own: prints the seconds from its start to the
# window's showing and the processor time it had used by then (clock
# ticks).
startup_time() {
    (
        E2E_TMP=$(mktemp -d "$E2E_TMP/case-XXXXXX")
        E2E_PID="" E2E_XVFB="" E2E_WATCH=""
        trap e2e_cleanup EXIT
        e2e_start_server
        local t0=$EPOCHREALTIME ticks
        e2e_start "$1"
        until xdotool search --onlyvisible --pid "$E2E_PID" >/dev/null 2>&1; do
            kill -0 "$E2E_PID" 2>/dev/null || fail "start-up: the program ended without a window"
            sleep 0.005
        done
        ticks=$(cpu_ticks "$E2E_PID") || fail "start-up: the program ended as its window showed"
        awk -v a="$t0" -v b="$EPOCHREALTIME" -v c="$ticks" 'BEGIN { printf "%.3f %d", b - a, c }'
    )
}

# One case of the start-up, as one_case: the server ended by the signal $4
# $3 s after the program's start, before its window shows; the end
# expected within the hang limit and $5 clock ticks of processor time.  A
# program that had not reached the server yet ends with the window error
# (exit code 1 too), any other with the line.
startup_case() {
    local what=$1 dir=$2 at=$3 sig=$4 ticks=$5 before
    E2E_TMP=$(mktemp -d "$E2E_TMP/case-XXXXXX")
    E2E_PID="" E2E_XVFB="" E2E_WATCH=""
    trap e2e_cleanup EXIT
    e2e_start_server
    e2e_start "$dir"
    sleep "$at"
    before=$(cpu_ticks "$E2E_PID") || fail "$what: the program ended before its display went"
    end_server "$sig"
    await_end "$what" "$E2E_HANG_LIMIT" "$ticks" "$before"
    local how="the line"
    if [ "$E2E_CODE" = 1 ] && grep -qx 'error @Win::OpenWin()' "$E2E_TMP/stdout"; then
        how="the window error"
    else
        said_gone "$what"
    fi
    local used="(before a look at its processor time)"
    [ -z "$USED" ] || used="with $(secs "$USED") s of processor time"
    echo "$what: $how, ended in $TOOK s $used, gone in $GONE s"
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
# makes each start-up longer and the moments fall earlier in it.  Each
# case is held to twice the processor time of the start-up measured here,
# and at least half a second; the limit $3 (the 2 s promised after the
# window) does not apply.
startup_table() {
    E2E_RUN_DIR=$1
    local build=$2 dir=$1 sig f at pids measured wall used ticks
    measured=$(startup_time "$dir") || { echo "FAIL: $build: no window in the start-up's timing" >&2; exit 1; }
    read -r wall used <<<"$measured"
    ticks=$((2 * used > HZ / 2 ? 2 * used : HZ / 2))
    echo "$build: the window shows $wall s after the start, with $(secs "$used") s of processor time;" \
        "each case held to $(secs "$ticks") s of it after the display went, and $E2E_HANG_LIMIT s"
    for sig in TERM KILL; do
        pids=()
        for f in 0 0.1 0.2 0.3 0.45 0.6 0.8 0.95; do
            at=$(awk -v t="$wall" -v f="$f" 'BEGIN { printf "%.3f", t * f }')
            (startup_case "$build, SIG$sig in the start-up at $at s ($f of it)" "$dir" "$at" "$sig" "$ticks") \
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
