# Shared steps of the end-to-end tests: sourced by tests/e2e_*.sh, which are
# given the run directory as their first argument.  They drive the real
# program in the X display the suite runs under (./test.sh starts one), or
# in a virtual display of their own when there is none.
set -euo pipefail

E2E_RUN_DIR=$(cd "$1" && pwd)
E2E_TMP=$(mktemp -d /tmp/qelt-e2e-XXXXXX)
E2E_PID=""
E2E_XVFB=""

e2e_cleanup() {
    [ -n "$E2E_PID" ] && kill "$E2E_PID" 2>/dev/null || true
    [ -n "$E2E_XVFB" ] && kill "$E2E_XVFB" 2>/dev/null || true
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
    for n in $(seq 90 120); do
        [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        E2E_XVFB=$!
        export DISPLAY=":$n"
        sleep 1
        break
    done
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts the program with the working directory $1; its standard output and
# error go to $E2E_TMP/stdout and $E2E_TMP/stderr, its sound to
# $E2E_TMP/audio.raw (SDL's disk driver: signed 16-bit mono samples).
e2e_start() {
    local dir=$1
    (cd "$dir" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_TMP/audio.raw" \
        exec "$E2E_RUN_DIR/qelt" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr") &
    E2E_PID=$!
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

# Waits up to $1 seconds for the program to end; its exit code goes to
# E2E_CODE.  (Not in a command substitution: only this shell can wait.)
e2e_wait_exit() {
    local limit=$1
    for _ in $(seq 1 $((limit * 10))); do
        if ! kill -0 "$E2E_PID" 2>/dev/null; then
            E2E_CODE=0
            wait "$E2E_PID" || E2E_CODE=$?
            E2E_PID=""
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Types keys (xdotool key names) into the window $1: focuses it, then
# presses and releases each key through the X test extension, holding it
# long enough for a frame to see it.
e2e_keys() {
    local id=$1
    shift
    xdotool windowfocus --sync "$id" >/dev/null 2>&1 || true
    for k in "$@"; do
        xdotool keydown "$k"
        sleep 0.1
        xdotool keyup "$k"
        sleep 0.1
    done
}

# Saves the window $1 as the PNG file $2.
e2e_shot() {
    import -window "$1" "$2"
}
