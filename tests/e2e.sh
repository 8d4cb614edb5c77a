# Shared steps of the end-to-end tests: sourced by tests/e2e_*.sh, which are
# given the run directory as their first argument and that of the shipped
# build (./run.sh's) as their second.  Each test drives the real program in
# an X server of its own, started here and waited for until it answers: a
# server shared with the rest of the suite has served hundreds of test
# windows by then.  A failure prints what the test saw.
#
# A limit that is a promise to the user (a quit within 2 s) is checked on
# the shipped build, timed from the signal or key: the sanitizer build's
# own start-up and its leak check at exit take seconds of their own on a
# loaded machine.  The sanitizer build runs the same cases with
# E2E_HANG_LIMIT, which only tells a hang from an end.
set -euo pipefail

# The program runs on the test's own X server, whatever driver and display
# the shell names (a Wayland desktop's names its own) and whatever SDL video
# settings it holds; a case that wants another sets it in E2E_ENV.
export SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY "${!SDL_VIDEO_@}"

E2E_RUN_DIR=$(cd "$1" && pwd)
E2E_HELPERS=$(cd "$1/../tests" && pwd)   # the helper programs, of the test build
E2E_SHIPPED_ARG=${2:-}
E2E_HANG_LIMIT=90
E2E_TMP=$(mktemp -d /tmp/qelt-e2e-XXXXXX)
E2E_PID=""
E2E_EXE=""
E2E_XVFB=""
E2E_WATCH=""
E2E_STAMP=""

# Ends a process of ours: the end signal, then, if it has not answered
# within two seconds, the kill; waits for it either way.
e2e_end() {
    local pid=$1
    kill -TERM "$pid" 2>/dev/null || return 0
    e2e_await "$pid" 2
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
# Waits up to $2 seconds for the process $1 to end by itself.
e2e_await() {
    local deadline=$((${EPOCHREALTIME/./} + ${2%.*} * 1000000))
    while kill -0 "$1" 2>/dev/null && [ "${EPOCHREALTIME/./}" -lt "$deadline" ]; do
        sleep 0.02
    done
}

e2e_cleanup() {
    if [ -n "$E2E_PID" ]; then e2e_end "$E2E_PID"; fi
    if [ -n "$E2E_WATCH" ]; then e2e_end "$E2E_WATCH"; fi
    if [ -n "$E2E_STAMP" ]; then e2e_end "$E2E_STAMP"; fi
    if [ -n "$E2E_XVFB" ]; then e2e_end "$E2E_XVFB"; fi
    # Any other process this shell started and left running (a case run
    # side by side in a subshell, which ends its own in turn).
    local p
    for p in $(jobs -p); do e2e_end "$p"; done
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# Closes every descriptor of this shell above standard error.
e2e_close_fds() {
    local fd
    for fd in /proc/"$BASHPID"/fd/*; do
        fd=${fd##*/}
        if [ "$fd" -gt 2 ]; then eval "exec $fd>&-"; fi
    done
}

# A display of its own, from a range the suite's shared server and the
# desktop do not use: a number whose lock file is free, taken once the
# server holding it is ours (its lock names it) and answers a client.  The
# server holds no descriptor of the test's (one end of ctest's output pipe
# would keep ctest waiting after the test had ended), and it ends with the
# shell that started it, however that shell ends.
e2e_start_server() {
    local n
    for _ in $(seq 1 30); do
        n=$((200 + RANDOM % 600))
        [ -e "/tmp/.X$n-lock" ] && continue
        # -noreset: a server resets when its last client leaves, and a
        # program that connects while it does may be turned away.  -r: no
        # repeats of a held key, which the program takes as typed again; a
        # key the tests type is typed once, however late its release comes
        # on a loaded machine.
        (e2e_close_fds; exec setpriv --pdeathsig TERM Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset -r \
            </dev/null >"$E2E_TMP/xvfb.log" 2>&1) &
        E2E_XVFB=$!
        for _ in $(seq 1 100); do
            kill -0 "$E2E_XVFB" 2>/dev/null || break
            if [ -e "/tmp/.X$n-lock" ] && [ "$(tr -d ' ' <"/tmp/.X$n-lock")" = "$E2E_XVFB" ] &&
                DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.1
        done
        e2e_end "$E2E_XVFB"
        E2E_XVFB=""
    done
    cat "$E2E_TMP/xvfb.log" >&2
    echo "FAIL: no X server of its own" >&2
    exit 1
}
e2e_start_server

# What the test saw, for a failure that happens once in many runs: the
# program's output so far, whether it still runs, and the server's windows.
e2e_diagnose() {
    echo "--- display $DISPLAY; program ${E2E_PID:-(none)}" >&2
    if [ -n "$E2E_PID" ]; then
        if kill -0 "$E2E_PID" 2>/dev/null; then
            echo "still running; its threads (id, name, state, wait channel, system call):" >&2
            local t
            for t in /proc/"$E2E_PID"/task/*; do
                echo "  ${t##*/} $(cat "$t/comm" 2>/dev/null) $(cut -d')' -f2 "$t/stat" 2>/dev/null | cut -d' ' -f2)" \
                    "$(cat "$t/wchan" 2>/dev/null) $(cut -d' ' -f1 "$t/syscall" 2>/dev/null)" >&2
            done
        else
            echo "no longer running" >&2
        fi
    fi
    echo "--- its standard error:" >&2
    cat "$E2E_TMP/stderr" >&2 2>/dev/null || true
    echo "--- its standard output (last 40 lines):" >&2
    tail -n 40 "$E2E_TMP/stdout" >&2 2>/dev/null || true
    echo "--- the windows the server lists (id, visible, pid, name):" >&2
    local visible
    visible=" $(xdotool search --onlyvisible --name '' 2>/dev/null | tr '\n' ' ')"
    for id in $(xdotool search --name '' 2>/dev/null); do
        local v=no
        [[ "$visible" == *" $id "* ]] && v=yes
        echo "$id $v $(xdotool getwindowpid "$id" 2>/dev/null || echo -) $(xdotool getwindowname "$id" 2>/dev/null)" >&2
    done
    echo "--- the server's log:" >&2
    cat "$E2E_TMP/xvfb.log" >&2 2>/dev/null || true
}

fail() {
    echo "FAIL: $*" >&2
    e2e_diagnose
    exit 1
}

# Starts the program $2 (by default the one in the folder $1: the program
# reads its files from its own folder) with the working directory $1;
# E2E_EXE names the program's file.  Its standard output and error go to
# $E2E_TMP/stdout and $E2E_TMP/stderr, its sound to
# $E2E_TMP/audio.raw (SDL's disk driver: signed 16-bit mono samples).  Its
# standard output goes through a pipe to e2e_stamp, which writes the file
# as it comes and each line with the moment it came to $E2E_TMP/stamps.
# SIGINT reaches it as from a terminal: a shell without job control has
# its background commands ignore it.  The words of the array E2E_ENV
# (arguments of env: NAME=value, -u NAME) change its environment alone.
# The words of the array E2E_AS (a command and its arguments, as setpriv
# to run it as another user) come before the program: it runs through them.
# The descriptors in the array E2E_CLOSED (0, 1, 2) are closed as it
# starts, as a launcher or a script's `>&-` leaves them; with standard
# output closed the pipe to e2e_stamp ends at once, and nothing is stamped.
# With E2E_TO_FILE=1 standard output goes straight to $E2E_TMP/stdout, a
# file, as a launcher's or a script's `>file` gives it, and nothing is
# stamped either.
E2E_ENV=()
E2E_AS=()
E2E_TO_FILE=""
E2E_CLOSED=()
e2e_start() {
    local dir=$1 closes="" fd
    E2E_EXE=${2:-$dir/qelt}
    [ -x "$E2E_EXE" ] || fail "no program $E2E_EXE"
    [ -x "$E2E_HELPERS/e2e_stamp" ] || fail "no $E2E_HELPERS/e2e_stamp"
    if [ -n "$E2E_STAMP" ]; then e2e_end "$E2E_STAMP"; fi
    E2E_STAMP=""
    : >"$E2E_TMP/stdout"
    : >"$E2E_TMP/stamps"
    : >"$E2E_TMP/stderr"
    local out="$E2E_TMP/stdout"
    if [ -z "$E2E_TO_FILE" ]; then
        out="$E2E_TMP/stdout.pipe"
        rm -f "$out"
        mkfifo "$out"
        "$E2E_HELPERS/e2e_stamp" "$E2E_TMP/stdout" "$E2E_TMP/stamps" <"$out" &
        E2E_STAMP=$!
    fi
    for fd in "${E2E_CLOSED[@]}"; do closes+=" $fd>&-"; done
    # The closes come last, after the redirections they undo.
    (cd "$dir" && export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_TMP/audio.raw" &&
        eval 'exec env --default-signal=INT "${E2E_ENV[@]}" "${E2E_AS[@]}" "$E2E_EXE" >"$out" \
            2>"$E2E_TMP/stderr"'"$closes") &
    E2E_PID=$!
}

# Makes the folder $1 a run directory of the build under test with the
# files of its own already in it: a copy of the program (a link would be
# followed back to the program's own folder, and its files) and a link to
# each other file of the build's that it does not hold, but for the names
# $2...
e2e_run_copy() {
    local dir=$1 f name
    shift
    mkdir -p "$dir"
    cp "$E2E_RUN_DIR/qelt" "$dir/qelt"
    for f in "$E2E_RUN_DIR"/*; do
        name=${f##*/}
        [[ " $* " == *" $name "* ]] || [ -e "$dir/$name" ] || [ -L "$dir/$name" ] || ln -s "$f" "$dir/"
    done
}

# A run directory of the build under test ($2 names it) whose env.ini asks
# for the frame rate $1: every other file is the shipped one.
e2e_rate_dir() {
    local dir="$E2E_TMP/$2-fps-$1"
    if [ ! -d "$dir" ]; then
        mkdir -p "$dir"
        sed "s/^Fps .*/Fps $1/" "$E2E_RUN_DIR/env.ini" >"$dir/env.ini"
        e2e_run_copy "$dir"
    fi
    echo "$dir"
}

# Waits up to $1 seconds for a visible window of the program; prints its id.
e2e_window() {
    local limit=$1 id=""
    for _ in $(seq 1 $((limit * 10))); do
        id=$(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$E2E_PID" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Runs the table $1 (a function of a run directory, the build's name and
# the limit of each case) on the shipped build with the limit $2 the user
# is promised, then on the sanitizer build under the hang limit.  The
# table sets E2E_RUN_DIR; the sanitizer build's is set again after it.
e2e_both_builds() {
    local table=$1 promise=$2 sanitizer=$E2E_RUN_DIR shipped
    [ -x "$E2E_SHIPPED_ARG/qelt" ] ||
        fail "no shipped build at '$E2E_SHIPPED_ARG' (./run.sh or ./test.sh builds it)"
    shipped=$(cd "$E2E_SHIPPED_ARG" && pwd)
    "$table" "$shipped" shipped "$promise"
    "$table" "$sanitizer" sanitizer "$E2E_HANG_LIMIT"
    E2E_RUN_DIR=$sanitizer
}

# Seconds from the time $1 (as EPOCHREALTIME gives it) to now, to a tenth.
e2e_since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }'; }

# Waits up to $1 seconds (a whole number) for the program to end; its exit
# code goes to E2E_CODE, the moment it was seen gone to E2E_ENDED.  Its
# output is then whole in $E2E_TMP/stdout and $E2E_TMP/stamps: e2e_stamp
# ends at the end of the pipe, which is waited for up to 10 s more (a
# process the program left behind might hold the pipe).  (Not in a command
# substitution: only this shell can wait.)
e2e_wait_exit() {
    local deadline=$((${EPOCHREALTIME/./} + $1 * 1000000))
    while [ "${EPOCHREALTIME/./}" -lt "$deadline" ]; do
        if ! kill -0 "$E2E_PID" 2>/dev/null; then
            E2E_ENDED=$EPOCHREALTIME
            E2E_CODE=0
            wait "$E2E_PID" || E2E_CODE=$?
            E2E_PID=""
            if [ -n "$E2E_STAMP" ]; then
                e2e_await "$E2E_STAMP" 10
                e2e_end "$E2E_STAMP"
                E2E_STAMP=""
            fi
            return 0
        fi
        sleep 0.02
    done
    return 1
}

# The program ends within $3 seconds of the time $2 (as EPOCHREALTIME gives
# it) with exit code 0 and the farewell as its last line; $1 names the case.
# It is waited for up to the hang limit, so that a failure tells a slow end
# from a hang.
e2e_expect_end() {
    e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$1: still running after $E2E_HANG_LIMIT s (limit $3 s)"
    e2e_check_end "$@"
}
# The same for a program e2e_wait_exit has seen end.
e2e_check_end() {
    local what=$1 t0=$2 limit=$3 took
    took=$(awk -v a="$t0" -v b="$E2E_ENDED" 'BEGIN { printf "%.2f", b - a }')
    [ "$E2E_CODE" = 0 ] || fail "$what: exit code $E2E_CODE"
    [ "$(tail -n 1 "$E2E_TMP/stdout")" = "See you again!" ] || fail "$what: no farewell"
    awk -v t="$took" -v l="$limit" 'BEGIN { exit !(t <= l) }' || fail "$what: took $took s"
    echo "$what: ended in $took s"
}

# Runs the check $2... every half second until it passes, for up to $1
# seconds; the result is the last check's.
e2e_until() {
    local deadline=$((${EPOCHREALTIME/./} + $1 * 1000000))
    shift
    until "$@"; do
        [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
        sleep 0.5
    done
}

# The quits whose limit is a promise to the user are timed to two moments:
# the window's going, which is the end the user sees, and the farewell,
# which the program prints once its play loop has ended.  The process ends
# after its teardown and its libraries' exit handlers (Mesa joins its
# rasteriser and shader-cache threads), which on a loaded machine take
# seconds of their own: its end is waited for under the hang limit.  A
# signal that comes before the window waits for it: the start-up goes on
# to its window, which on a loaded machine takes seconds too, and the quit
# follows; such a quit is timed from the moment the window showed.
# e2e_watch_window, before the program starts, watches the server for its
# window; e2e_check_gone, once the program has ended, checks its end as
# e2e_check_end does, with $3 seconds from the later of the moment $2 and
# the window's showing to the window's going, and as many to the farewell
# (which a program started with standard output closed cannot show).
e2e_watch_window() {
    "$E2E_HELPERS/e2e_watch" >"$E2E_TMP/window" &
    E2E_WATCH=$!
    until [ -s "$E2E_TMP/window" ]; do
        kill -0 "$E2E_WATCH" 2>/dev/null || fail "the window watcher did not start"
        sleep 0.01
    done
}
e2e_check_gone() {
    local what=$1 sent=$2 limit=$3 shown gone said from took told
    # The watcher ends as it sees the window go.
    e2e_await "$E2E_WATCH" 1
    e2e_end "$E2E_WATCH"
    E2E_WATCH=""
    shown=$(sed -n 2p "$E2E_TMP/window")
    gone=$(sed -n 3p "$E2E_TMP/window")
    [ -n "$shown" ] || fail "$what: the window never showed"
    [ -n "$gone" ] || fail "$what: the window never went"
    from=$(awk -v a="$sent" -v s="$shown" 'BEGIN { printf "%.6f", (a > s ? a : s) }')
    took=$(awk -v a="$from" -v g="$gone" 'BEGIN { printf "%.2f", g - a }')
    [ "$E2E_CODE" = 0 ] || fail "$what: exit code $E2E_CODE"
    awk -v t="$took" -v l="$limit" 'BEGIN { exit !(t <= l) }' || fail "$what: the window went after $took s"
    told="standard output closed: no farewell to see"
    if [[ " ${E2E_CLOSED[*]} " != *" 1 "* ]]; then
        said=$(sed -n 's/^\([0-9.]*\) See you again!$/\1/p' "$E2E_TMP/stamps" | tail -n 1)
        [ "$(tail -n 1 "$E2E_TMP/stdout")" = "See you again!" ] || fail "$what: no farewell"
        [ -n "$said" ] || fail "$what: the farewell has no moment"
        told=$(awk -v a="$from" -v f="$said" 'BEGIN { printf "%.2f", f - a }')
        awk -v t="$told" -v l="$limit" 'BEGIN { exit !(t <= l) }' || fail "$what: the farewell came after $told s"
        told="the farewell came in $told s"
    fi
    echo "$what: the window went in $took s, $told; the process ended" \
        "$(awk -v a="$sent" -v b="$E2E_ENDED" 'BEGIN { printf "%.2f", b - a }') s after the signal or key"
}

# Waits until the program has its own handler for the signal $1 (TERM,
# INT): the process runs the program and the kernel lists the signal as
# caught (SigCgt in /proc/PID/status; a new program starts with none).
# Fails after E2E_HANG_LIMIT seconds or when the program ends first.
e2e_wait_handler() {
    local sig=$1 exe=$E2E_EXE bit deadline line lines
    bit=$((1 << ($(kill -l "$sig") - 1)))
    deadline=$((${EPOCHREALTIME/./} + E2E_HANG_LIMIT * 1000000))
    while [ "${EPOCHREALTIME/./}" -lt "$deadline" ]; do
        if [[ /proc/$E2E_PID/exe -ef $exe ]] && mapfile -t lines 2>/dev/null <"/proc/$E2E_PID/status"; then
            for line in "${lines[@]}"; do
                [[ $line == SigCgt:* ]] && (( 0x${line#SigCgt:$'\t'} & bit )) && return 0
            done
        fi
        kill -0 "$E2E_PID" 2>/dev/null || fail "the program ended before its SIG$sig handler was in place"
        sleep 0.002
    done
    fail "no SIG$sig handler of the program after $E2E_HANG_LIMIT s"
}

# Holds keys (xdotool key names) down in the window $1 through the X test
# extension: focuses it, presses the keys $3... one after another, $2
# seconds apart, so that each is held while the next goes down, and
# releases them all $2 seconds after the last.  E2E_KEYS_AT: the moment
# its first key was sent.
e2e_hold() {
    local id=$1 secs=$2
    shift 2
    xdotool windowfocus --sync "$id" >/dev/null 2>&1 || true
    E2E_KEYS_AT=$EPOCHREALTIME
    for k in "$@"; do
        xdotool keydown "$k"
        sleep "$secs"
    done
    for k in "$@"; do xdotool keyup "$k"; done
}

# Types keys into the window $1: presses and releases each in turn, holding
# it long enough for a frame to see it.
e2e_keys() {
    local id=$1
    shift
    for k in "$@"; do
        e2e_hold "$id" 0.1 "$k"
        sleep 0.1
    done
}

# Saves the window $1 as the PNG file $2.
e2e_shot() {
    import -window "$1" "$2"
}

# --- The screens of the play flow ---------------------------------------
# For the tests that drive the program through its screens: the window of
# the program under test is $id.

# Pixels of colour $2 in the picture $1, inside the geometry $3 (WxH+X+Y).
count_colour() {
    convert "$1" -crop "$3" +repage -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
# Mean brightness of the picture $1 (0-1).
brightness() {
    convert "$1" -colorspace Gray -format '%[fx:mean]' info:
}
# Whether the window shows the title picture at twice its size, one picture
# pixel to two by two window pixels.
shows_picture() {
    [ -f "$E2E_TMP/picture.ppm" ] || convert "$E2E_RUN_DIR/qelt-title.bmp" "$E2E_TMP/picture.ppm"
    e2e_shot "$id" "$E2E_TMP/shot.png"
    convert "$E2E_TMP/shot.png" -sample 320x200 "$E2E_TMP/shot.ppm"
    cmp -s "$E2E_TMP/shot.ppm" "$E2E_TMP/picture.ppm"
}
# Each check takes a picture of the window as $1.png and tells whether the
# screen shows what it looks for; a screen is waited for up to the hang
# limit (a loaded machine draws late), and the keys for a screen are
# typed once it shows.
shows_title() {
    e2e_shot "$id" "$E2E_TMP/$1.png"
    awk -v b="$(brightness "$E2E_TMP/$1.png")" 'BEGIN { exit !(b > 0.02) }'
}
# Pixels in which the pictures $1 and $2 differ.
differ() {
    compare -metric AE "$1" "$2" null: 2>"$E2E_TMP/ae" || true
    cut -d' ' -f1 <"$E2E_TMP/ae"
}
# The explanation of the controls: its white text (some 9,000 pixels; the
# frames between the title and it are black, and a key typed in them is
# taken by them), and the picture $2 is another screen (the title) or the
# explanation itself ($3 = same).
shows_explanation() {
    e2e_shot "$id" "$E2E_TMP/$1.png"
    local n
    n=$(differ "$E2E_TMP/$1.png" "$2")
    [ "$(count_colour "$E2E_TMP/$1.png" white 640x400+0+0)" -gt 5000 ] || return 1
    if [ "${3:-}" = same ]; then [ "$n" -lt 1000 ]; else [ "$n" -gt 1000 ]; fi
}
# The game screen: the panel's labels in the right quarter, the player's
# yellow and the rock's red in the view.  (The controls screen has labels
# and a player too, but hardly any red: some 70 pixels to the start view's
# 33,000.)
shows_game() {
    e2e_shot "$id" "$E2E_TMP/$1.png"
    [ "$(count_colour "$E2E_TMP/$1.png" white 192x400+448+0)" -gt 200 ] &&
        [ "$(count_colour "$E2E_TMP/$1.png" yellow 448x400+0+0)" -gt 20 ] &&
        [ "$(count_colour "$E2E_TMP/$1.png" red 448x400+0+0)" -gt 10000 ]
}
# The replay prompt's text in text row 10 from column 3.
shows_prompt() {
    e2e_shot "$id" "$E2E_TMP/$1.png"
    [ "$(count_colour "$E2E_TMP/$1.png" white 272x16+48+160)" -gt 100 ]
}
# Waits for the screen $2 (shows_$2, with the further arguments); $1 names
# the case.
expect() {
    local what=$1 check=$2
    shift 2
    e2e_until "$E2E_HANG_LIMIT" "shows_$check" "$@" || fail "$what: no $check"
}
# From the window to the game: the title, the explanation, the game.
to_game() {
    expect "$1" title "$1-title"
    e2e_keys "$id" Return
    expect "$1" explanation "$1-explain" "$E2E_TMP/$1-title.png"
    # The picture of the explanation itself, for comparing: the first that
    # differed from the title may be a frame between the two screens.
    sleep 1
    e2e_shot "$id" "$E2E_TMP/$1-explain.png"
    e2e_keys "$id" Return
    expect "$1" game "$1-game"
}

# --- The test's own window manager (tests/e2e_wm.cpp) ---------------------

# Starts the manager in the mode $1 and waits until the display is its;
# WM_IN is its standard input, $E2E_TMP/wm.out its output.
E2E_WM=""
wm_start() {
    local wm="$E2E_HELPERS/e2e_wm"
    [ -x "$wm" ] || fail "no $wm"
    rm -f "$E2E_TMP/wm.in"
    mkfifo "$E2E_TMP/wm.in"
    : >"$E2E_TMP/wm.out"
    "$wm" "$1" <"$E2E_TMP/wm.in" >"$E2E_TMP/wm.out" 2>"$E2E_TMP/wm.err" &
    E2E_WM=$!
    exec {WM_IN}>"$E2E_TMP/wm.in"
    e2e_until "$E2E_HANG_LIMIT" wm_says managing || fail "the window manager did not start: $(cat "$E2E_TMP/wm.err")"
}
# Whether the manager has said a line that starts with $1.
wm_says() { grep -q "^$1" "$E2E_TMP/wm.out"; }
# Ends the manager: the end of its input.
wm_end() {
    exec {WM_IN}>&-
    e2e_await "$E2E_WM" 10
    e2e_end "$E2E_WM"
    E2E_WM=""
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
