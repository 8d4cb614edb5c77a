# The program under a real Wayland compositor: headless sway, one for each
# case, run as an unprivileged user (sway refuses root: as root, the user
# nobody; otherwise the user running the test), the program as that user
# too, with SDL's Wayland driver.  Keys reach the window through a virtual
# keyboard of the compositor's (e2e_wl_keys), pictures of it come from grim.
#
# The compositor ended under the program, by SIGTERM and by SIGKILL, on
# the title and in the game, at 60 frames a second and at 2 and with the
# swap paced by the compositor (swap interval 1, where each frame waits in
# the swap for the compositor's frame callback), three times each at a
# moment a little later into the screen (the cases of a screen side by
# side, each with a compositor of its own): the program ends within
# 2 s (the shipped build; the sanitizer build under the hang limit), gone
# or its main thread ended as the X test counts it, with exit code 1, no
# farewell, and as the last line of its standard error the line that says
# the display is gone, with the Wayland display's name (WAYLAND_DISPLAY, a
# socket's name or an absolute path).  At 60 frames a second most of the
# time goes into the frame's drawing and swap; at 2 into the pacing wait.
#
# Beside them, the quits the user asks for keep their farewell and exit
# code 0 within 2 s: the compositor's close request (swaymsg's kill, the
# window's close as a title bar's button sends it) and Escape, on the title
# and in the game.
#
# The compositor ended during the start-up, at moments spread over the
# start-up up to the window: the program ends with exit code 1, with the
# line or, where it had not yet reached the compositor, the window error,
# under the hang limit: a step that does not touch the display runs to its
# end first, which a busy machine makes take seconds (see e2e_display_gone).
source "$(dirname "$0")/e2e.sh"

# No X server: the program runs on the compositor alone.
e2e_end "$E2E_XVFB"
E2E_XVFB=""

for tool in sway swaymsg grim jq setpriv; do
    command -v "$tool" >/dev/null || fail "no $tool (scripts/deps.sh --tests installs it)"
done
[ -x "$E2E_HELPERS/e2e_wl_keys" ] || fail "no $E2E_HELPERS/e2e_wl_keys"
if [ "$(id -u)" = 0 ]; then
    WL_UID=$(id -u nobody 2>/dev/null) ||
        fail "no user nobody to run the compositor as (sway refuses root; the test runs as root)"
    WL_GID=$(id -g nobody)
    WL_IDS=(--reuid="$WL_UID" --regid="$WL_GID" --clear-groups)
    WL_AS=(setpriv "${WL_IDS[@]}")
else
    WL_UID=$(id -u) WL_GID=$(id -g) WL_IDS=() WL_AS=()
fi
# That user passes through the test's folder to those made for it.
chmod 0711 "$E2E_TMP"
WL_SWAY="" WL_KEYS="" WL_KEYS_FD="" WL_RECT="" WL_NAME="" WL_RT="" WL_TYPED=0

wl_cleanup() {
    if [ -n "$WL_KEYS_FD" ]; then eval "exec $WL_KEYS_FD>&-"; fi
    if [ -n "$WL_KEYS" ]; then e2e_end "$WL_KEYS"; fi
    if [ -n "$WL_SWAY" ]; then e2e_end "$WL_SWAY"; fi
    e2e_cleanup
}
trap wl_cleanup EXIT

# What the test saw: the program's output and state, the compositor's
# windows and its log.
e2e_diagnose() {
    echo "--- compositor ${WL_SWAY:-(none)} on $WL_NAME; program ${E2E_PID:-(none)}" >&2
    if [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; then
        echo "still running; its threads (id, name, state, wait channel):" >&2
        local t
        for t in /proc/"$E2E_PID"/task/*; do
            echo "  ${t##*/} $(cat "$t/comm" 2>/dev/null) $(cut -d')' -f2 "$t/stat" 2>/dev/null | cut -d' ' -f2)" \
                "$(cat "$t/wchan" 2>/dev/null)" >&2
        done
    fi
    echo "--- its standard error:" >&2
    cat "$E2E_TMP/stderr" >&2 2>/dev/null || true
    echo "--- its standard output (last 40 lines):" >&2
    tail -n 40 "$E2E_TMP/stdout" >&2 2>/dev/null || true
    echo "--- the compositor's windows (pid, app id, place):" >&2
    wl_msg -t get_tree 2>/dev/null | jq -c '.. | objects | select(.pid?) | [.pid, .app_id, .rect]' >&2 || true
    echo "--- the keyboard's output:" >&2
    cat "$E2E_TMP/keys.out" >&2 2>/dev/null || true
    echo "--- the compositor's log (last 20 lines):" >&2
    tail -n 20 "$E2E_TMP/sway.log" >&2 2>/dev/null || true
}

# A folder of the user's own, mode 0700: $1.
wl_own_dir() {
    mkdir -m 0700 "$1"
    chown "$WL_UID:$WL_GID" "$1"
}

# Starts a compositor of the case's own in $E2E_TMP, with its own runtime
# folder and home, and waits until it answers; WL_NAME: its display's
# name.  Then its keyboard, which is there before the program starts.
# Both hold none of the test's descriptors and end with the shell that
# started them, however it ends (the end of its parent is signalled to
# each, set after the change of user, which would clear it).
wl_start() {
    WL_RT=$E2E_TMP/runtime
    wl_own_dir "$WL_RT"
    wl_own_dir "$E2E_TMP/home"
    # The window floats at the top left at the size it asks for: the
    # pictures are taken of that place.
    cat >"$E2E_TMP/sway.config" <<'EOF'
output HEADLESS-1 resolution 1280x1024
xwayland disable
default_border none
default_floating_border none
for_window [app_id=".*"] floating enable, move position 0 0
EOF
    chmod 0644 "$E2E_TMP/sway.config"
    (e2e_close_fds; exec env -i PATH="$PATH" XDG_RUNTIME_DIR="$WL_RT" HOME="$E2E_TMP/home" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        setpriv --pdeathsig TERM "${WL_IDS[@]}" sway -c "$E2E_TMP/sway.config" \
        </dev/null >"$E2E_TMP/sway.log" 2>&1) &
    WL_SWAY=$!
    local s
    for _ in $(seq 1 $((E2E_HANG_LIMIT * 10))); do
        kill -0 "$WL_SWAY" 2>/dev/null || fail "the compositor ended as it started"
        for s in "$WL_RT"/wayland-*; do
            [[ -S $s && $s != *.lock ]] && WL_NAME=${s##*/}
        done
        [ -n "$WL_NAME" ] && wl_msg -t get_version >/dev/null 2>&1 && break
        sleep 0.1
    done
    [ -n "$WL_NAME" ] || fail "the compositor did not answer in $E2E_HANG_LIMIT s"
    mkfifo "$E2E_TMP/keys"
    : >"$E2E_TMP/keys.out"
    (e2e_close_fds; exec env XDG_RUNTIME_DIR="$WL_RT" WAYLAND_DISPLAY="$WL_NAME" \
        setpriv --pdeathsig TERM "$E2E_HELPERS/e2e_wl_keys" >"$E2E_TMP/keys.out" 2>&1 <"$E2E_TMP/keys") &
    WL_KEYS=$!
    exec {WL_KEYS_FD}>"$E2E_TMP/keys"
    e2e_until 10 grep -qx ready "$E2E_TMP/keys.out" || fail "the compositor's keyboard did not start"
    WL_TYPED=0
    # The program's environment: the compositor's display, as that user.
    E2E_ENV=(-u DISPLAY XDG_RUNTIME_DIR="$WL_RT" HOME="$E2E_TMP/home" WAYLAND_DISPLAY="$WL_NAME"
        SDL_VIDEODRIVER=wayland)
    E2E_AS=("${WL_AS[@]}")
    # SDL's disk driver writes the sound there, as that user.
    : >"$E2E_TMP/audio.raw"
    chown "$WL_UID:$WL_GID" "$E2E_TMP/audio.raw"
}

# The compositor's own commands.
wl_msg() {
    local sock
    for sock in "$WL_RT"/sway-ipc.*.sock; do :; done
    SWAYSOCK=$sock swaymsg "$@"
}

# Ends the compositor by the signal $1 and waits until it is gone.
wl_end_compositor() {
    kill "-$1" "$WL_SWAY"
    wait "$WL_SWAY" 2>/dev/null || true
    WL_SWAY=""
}

# Waits up to $1 seconds for the program's window; WL_RECT: its place, as
# grim takes it.
e2e_window() {
    local limit=$1 rect
    for _ in $(seq 1 $((limit * 10))); do
        rect=$(wl_msg -t get_tree 2>/dev/null | jq -r --argjson p "$E2E_PID" \
            'first(.. | objects | select(.pid? == $p) | .rect | "\(.x),\(.y) \(.width)x\(.height)")' || true)
        if [ -n "$rect" ] && [ "${rect#* }" != 0x0 ]; then
            WL_RECT=$rect
            echo "$E2E_PID"
            return 0
        fi
        kill -0 "$E2E_PID" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
# Saves the window as the PNG file $2.
e2e_shot() {
    XDG_RUNTIME_DIR="$WL_RT" WAYLAND_DISPLAY="$WL_NAME" grim -g "$WL_RECT" "$2"
}
# Types the keys $3... into the focused window (the program's), each held
# for a while: e2e_wl_keys types one at a time and says when it is done.
e2e_hold() {
    shift 2
    E2E_KEYS_AT=$EPOCHREALTIME
    local k
    for k in "$@"; do
        echo "$k" >&"$WL_KEYS_FD"
        WL_TYPED=$((WL_TYPED + 1))
        e2e_until 10 wl_typed "$WL_TYPED" || fail "the keyboard did not type $k"
    done
}
wl_typed() { [ "$(grep -c '^typed ' "$E2E_TMP/keys.out")" -ge "$1" ]; }

# A run directory of the build under test ($3 names it) whose env.ini asks
# for the swap interval $1 and the frame rate $2: a copy that the user can
# read and write.
wl_pace_dir() {
    local dir="$E2E_TMP/$3-interval-$1-fps-$2"
    if [ ! -d "$dir" ]; then
        mkdir -p "$dir"
        cp -rL "$E2E_RUN_DIR/." "$dir/"
        sed -e "s/^Interval .*/Interval $1/" -e "s/^Fps .*/Fps $2/" "$E2E_RUN_DIR/env.ini" >"$dir/env.ini"
        chown -R "$WL_UID:$WL_GID" "$dir"
    fi
    echo "$dir"
}

# Waits up to $1 seconds (a whole number) for the program to have ended:
# gone, or its main thread ended with only the kernel's ending of its other
# threads left (see e2e_display_gone).  ENDED_AT: the moment.
wait_ended() {
    local deadline=$((${EPOCHREALTIME/./} + $1 * 1000000)) stat f
    while [ "${EPOCHREALTIME/./}" -lt "$deadline" ]; do
        stat=$(cat "/proc/$E2E_PID/stat" 2>/dev/null) || { ENDED_AT=$EPOCHREALTIME; return 0; }
        read -ra f <<<"${stat##*) }"
        [ "${f[0]}" = Z ] && { ENDED_AT=$EPOCHREALTIME; return 0; }
        sleep 0.02
    done
    return 1
}

# The end of a program whose compositor went $2 seconds of the clock ago
# (EPOCHREALTIME): ended within $3 s, gone under the hang limit, exit code
# 1, no farewell, the line as the last of standard error; $1 names the
# case, $4 the display's name the line gives.
said_gone() {
    local what=$1 t0=$2 limit=$3 name=$4 took
    wait_ended "$E2E_HANG_LIMIT" || fail "$what: still running $E2E_HANG_LIMIT s after the compositor went"
    took=$(awk -v a="$t0" -v b="$ENDED_AT" 'BEGIN { printf "%.2f", b - a }')
    e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$what: its main thread ended, the process $E2E_HANG_LIMIT s later not"
    awk -v t="$took" -v l="$limit" 'BEGIN { exit !(t <= l) }' ||
        fail "$what: ended $took s after the compositor went (limit $limit s)"
    [ "$E2E_CODE" = 1 ] || fail "$what: exit code $E2E_CODE"
    ! grep -qx "See you again!" "$E2E_TMP/stdout" || fail "$what: the farewell, as for a quit"
    [ "$(tail -n 1 "$E2E_TMP/stderr")" = "error: the display is gone (the connection to \"$name\" was lost)" ] ||
        fail "$what: no line that says the display is gone"
    echo "$what: ended in $took s, gone in $(awk -v a="$t0" -v b="$E2E_ENDED" 'BEGIN { printf "%.2f", b - a }') s"
}

# Brings the program to the screen $2 (title or game); $1 names the case.
reach() {
    id=$E2E_PID
    case $2 in
        title) expect "$1" title "$1-title" ;;
        game) to_game "$1" ;;
    esac
}

# A case in a subshell, with a folder and a compositor of its own.
wl_case_start() {
    E2E_TMP=$(mktemp -d "$E2E_TMP/case-XXXXXX")
    chmod 0711 "$E2E_TMP"
    E2E_PID="" E2E_XVFB="" E2E_WATCH="" E2E_STAMP="" WL_SWAY="" WL_KEYS="" WL_KEYS_FD=""
    trap wl_cleanup EXIT
    wl_start
}

# The program in the run directory $2 brought to the screen $3, the
# compositor ended $4 s later by the signal $5, the end expected within
# $6 s; $1 names the case.  With $7 (abs), WAYLAND_DISPLAY names the
# socket by its absolute path.
one_case() {
    local what=$1 dir=$2 screen=$3 at=$4 sig=$5 limit=$6 name t0
    wl_case_start
    name=$WL_NAME
    if [ "${7:-}" = abs ]; then
        name=$WL_RT/$WL_NAME
        E2E_ENV+=(WAYLAND_DISPLAY="$name")
    fi
    e2e_start "$dir"
    e2e_window 40 >/dev/null || fail "$what: no window"
    reach "$what" "$screen"
    sleep "$at"
    t0=$EPOCHREALTIME
    wl_end_compositor "$sig"
    said_gone "$what" "$t0" "$limit" "$name"
}

# A quit the user asks for, on the screen $3: the compositor's close
# request ($4 = close) or Escape ($4 = Escape); the farewell and exit code
# 0 within $5 s.
quit_case() {
    local what=$1 dir=$2 screen=$3 how=$4 limit=$5 t0
    wl_case_start
    e2e_start "$dir"
    e2e_window 40 >/dev/null || fail "$what: no window"
    reach "$what" "$screen"
    t0=$EPOCHREALTIME
    if [ "$how" = close ]; then
        wl_msg "[pid=$E2E_PID] kill" >/dev/null || fail "$what: the compositor took no close request"
    else
        e2e_keys "$id" Escape
        t0=$E2E_KEYS_AT
    fi
    e2e_expect_end "$what" "$t0" "$limit"
}

# The start-up to the window, alone with a compositor of its own: prints
# the seconds from the program's start to its window.
startup_time() {
    (
        wl_case_start
        local t0=$EPOCHREALTIME
        e2e_start "$1"
        e2e_window "$E2E_HANG_LIMIT" >/dev/null || fail "start-up: no window"
        awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'
    )
}

# The compositor ended by the signal $4 $3 s after the program's start.
startup_case() {
    local what=$1 dir=$2 at=$3 sig=$4 t0 took how="the line"
    wl_case_start
    e2e_start "$dir"
    sleep "$at"
    t0=$EPOCHREALTIME
    wl_end_compositor "$sig"
    wait_ended "$E2E_HANG_LIMIT" || fail "$what: still running $E2E_HANG_LIMIT s after the compositor went"
    took=$(awk -v a="$t0" -v b="$ENDED_AT" 'BEGIN { printf "%.2f", b - a }')
    e2e_wait_exit "$E2E_HANG_LIMIT" || fail "$what: its main thread ended, the process $E2E_HANG_LIMIT s later not"
    [ "$E2E_CODE" = 1 ] || fail "$what: exit code $E2E_CODE"
    ! grep -qx "See you again!" "$E2E_TMP/stdout" || fail "$what: the farewell, as for a quit"
    if grep -qx 'error @Win::OpenWin()' "$E2E_TMP/stdout"; then
        how="the window error"
    else
        [ "$(tail -n 1 "$E2E_TMP/stderr")" = "error: the display is gone (the connection to \"$WL_NAME\" was lost)" ] ||
            fail "$what: neither the window error nor the line that says the display is gone"
    fi
    echo "$what: $how, ended in $took s"
}

# Runs "$@" as a case side by side with the others of its group.
side() {
    ("$@") >"$E2E_TMP/case-${#pids[@]}.log" 2>&1 &
    pids+=($!)
}

# Against the run directory $1 ($2 names the build), each end within $3 s.
table() {
    E2E_RUN_DIR=$1
    local build=$2 limit=$3 pace dir screen sig at pids
    for pace in "0 60" "0 2" "1 0"; do
        dir=$(wl_pace_dir $pace "$build")
        pace="Interval ${pace% *}, Fps ${pace#* }"
        for screen in title game; do
            pids=()
            for sig in TERM KILL; do
                for at in 0 0.3 0.7; do
                    side one_case "$build, $pace, SIG$sig on the $screen at $at s" \
                        "$dir" "$screen" "$at" "$sig" "$limit"
                done
            done
            await_cases "$build, $pace, on the $screen"
        done
    done
    dir=$(wl_pace_dir 0 60 "$build")
    pids=()
    side one_case "$build, WAYLAND_DISPLAY an absolute path, SIGTERM on the title" \
        "$dir" title 0 TERM "$limit" abs
    for screen in title game; do
        side quit_case "$build, the compositor's close request on the $screen" "$dir" "$screen" close "$limit"
        side quit_case "$build, Escape on the $screen" "$dir" "$screen" Escape "$limit"
    done
    await_cases "$build, the quits"
}
# The start-up's table: the compositor ended by SIGTERM and by SIGKILL at
# moments spread over the build's start-up up to its window (fractions of
# the time it takes alone).
startup_table() {
    E2E_RUN_DIR=$1
    local build=$2 dir sig f at pids wall
    dir=$(wl_pace_dir 0 60 "$build")
    wall=$(startup_time "$dir") || { echo "FAIL: $build: no window in the start-up's timing" >&2; exit 1; }
    echo "$build: the window shows $wall s after the start"
    for sig in TERM KILL; do
        pids=()
        for f in 0 0.2 0.4 0.6 0.8 0.95; do
            at=$(awk -v t="$wall" -v f="$f" 'BEGIN { printf "%.3f", t * f }')
            side startup_case "$build, SIG$sig in the start-up at $at s ($f of it)" "$dir" "$at" "$sig"
        done
        await_cases "$build, SIG$sig in the start-up"
    done
}

e2e_both_builds table 2
e2e_both_builds startup_table 2
echo "wayland: ok"
