# A test that fails or hangs cannot hold up ctest, and leaves no process
# behind.  Every test of the build has a limit (TIMEOUT).  The tests of a
# lost display (PfDisplayTest, some of which start an X server of their
# own) are run through ctest, listed as the build lists them, in a user's
# environments: one where no window can be had (Mesa finds no driver),
# where each must fail at once and end its server (a server left running held ctest's output pipe,
# and ctest waited for it to its limit); one that names SDL's dummy driver,
# and a Wayland desktop's, where each must pass on its X server.  A window
# test program and an end-to-end test's shell, each killed outright, take
# their X servers with them.
# Nothing of a row may be left running: each row's processes carry a mark
# in their environment.  Arguments: the build directory and the source
# directory.
set -euo pipefail

build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
tmp=$(mktemp -d /tmp/qelt-ctest-returns-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
limit=60   # the limit of the test in each row

fail() {
    echo "FAIL: $*" >&2
    [ -f "$tmp/out" ] && { echo "--- ctest's output:" >&2; cat "$tmp/out" >&2; }
    exit 1
}

# The processes whose environment holds the mark $1.
marked() { grep -lsz "^QELT_MARK=$1\$" /proc/[0-9]*/environ | cut -d/ -f3 || true; }
# The display number an X server of the process $1 serves (its ":N").
display_of() { tr '\0' '\n' <"/proc/$1/cmdline" 2>/dev/null | sed -n 's/^:\([0-9][0-9]*\)$/\1/p' | head -n 1 || true; }
# Fails when a process of the mark $1 is still running $3 seconds on ($2
# names the row); each is named, then ended, so that the test leaves none
# behind either: an X server ended so leaves its lock file and socket,
# which go too.
none_left() {
    local mark=$1 what=$2 left="" p n servers=()
    for _ in $(seq 1 $(($3 * 10))); do
        left=$(marked "$mark")
        [ -n "$left" ] || return 0
        sleep 0.1
    done
    for p in $left; do
        echo "left running: $p $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null)" >&2
        if [ "$(cat "/proc/$p/comm" 2>/dev/null)" = Xvfb ]; then
            n=$(display_of "$p")
            [ -z "$n" ] || servers+=("$p:$n")
        fi
    done
    # shellcheck disable=SC2086  # the process ids are words
    kill -KILL $left 2>/dev/null || true
    for p in "${servers[@]}"; do
        for _ in $(seq 1 50); do kill -0 "${p%:*}" 2>/dev/null || break; sleep 0.1; done
        # Only the files that name this server: the number may be another's by now.
        n=${p#*:}
        if [ "$(tr -d ' ' <"/tmp/.X$n-lock" 2>/dev/null)" = "${p%:*}" ]; then
            rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
        fi
    done
    fail "$what: processes left running"
}

# --- Every test has a limit --------------------------------------------
ctest --test-dir "$build" --show-only=json-v1 >"$tmp/tests.json" 2>/dev/null || fail "ctest --show-only"
# Each test's command is an array, on the lines after its key.
tests=$(grep -c '"command" *: *$' "$tmp/tests.json" || true)
limits=$(grep -o '"name" *: *"TIMEOUT"' "$tmp/tests.json" | wc -l)
[ "$tests" -gt 0 ] || fail "no tests in $build"
[ "$limits" = "$tests" ] || fail "$limits of the build's $tests tests have a limit (TIMEOUT)"
echo "every test has a limit: $tests tests"

# --- The test of a lost display, in a user's environments ---------------
cat >"$tmp/CTestTestfile.cmake" <<EOF
include([==[$source/tests/gtest_list.cmake]==])
qelt_list_tests(EXE [==[$build/tests/test_pf_window]==] SOURCE [==[$source/tests/test_pf_window.cpp]==]
  WORKING_DIRECTORY [==[$PWD]==] LIST_FILE [==[$tmp/list.cmake]==] TIMEOUT $limit)
EOF
# The environment ($3..., arguments of env), the count ctest must give
# the test ($2: Passed or Failed) and a line its output must hold ($1).
rows=(
    "no window: the window could not be created|Failed|LIBGL_DRIVERS_PATH=/nonexistent"
    "|Passed|SDL_VIDEODRIVER=dummy"
    "|Passed|SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=wayland-0"
)
for r in "${rows[@]}"; do
    IFS='|' read -r says want env <<<"$r"
    mark=ctest-returns-$$-$RANDOM
    rm -f "$tmp/list.cmake"   # listed anew in the row's environment
    t0=$EPOCHREALTIME
    code=0
    # shellcheck disable=SC2086  # the environment is words
    env $env QELT_MARK="$mark" ctest --test-dir "$tmp" --output-on-failure -R '^PfDisplayTest\.' \
        >"$tmp/out" 2>&1 || code=$?
    took=$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
    none_left "$mark" "$env" 10
    got=$(sed -n 's/^ *[0-9]*\/[0-9]* *Test *#[0-9]*: PfDisplayTest[^ ]* \.*[ *]*\([A-Za-z]*\).*/\1/p' "$tmp/out")
    [ -n "$got" ] || fail "$env: ctest ran no PfDisplayTest"
    [ "$(sort -u <<<"$got")" = "$want" ] ||
        fail "$env: the tests ended as '$(echo $got)', not all $want, after $took s (exit code $code)"
    if [ "$want" = Passed ]; then [ "$code" = 0 ]; else [ "$code" != 0 ]; fi || fail "$env: ctest's exit code $code"
    [ -z "$says" ] || grep -qF -- "$says" "$tmp/out" || fail "$env: no '$says'"
    echo "$env: $(echo $got); ctest returned in $took s (limit $limit s), nothing left running"
done
rm -f "$tmp/out"

# --- A window test program killed outright while its own server runs -----
# SIGKILL, so that none of its own clean-up runs: the server it started
# must end with it, by its parent-death signal.  At two moments of the
# server's life: as it starts (the program waits for it to answer), and
# once it answers a client (the program opens its window there).  The
# program is stopped at the moment, so that it cannot end its server
# itself before the kill; where the server had already gone by then, the
# moment was missed, and the row runs again.  Its death-test parent,
# stopped first so that it starts no other case, is killed with it.
server_of() {
    local p
    for p in $(marked "$1"); do
        [ "$(cat "/proc/$p/comm" 2>/dev/null)" = Xvfb ] && { echo "$p"; return 0; }
    done
    return 1
}
for moment in starts answers; do
    for try in 1 2 3 4 5; do
        mark=ctest-returns-$$-$RANDOM
        env QELT_MARK="$mark" "$build/tests/test_pf_window" \
            --gtest_filter=PfDisplayTest.ALostDisplayEndsTheProcessAtOnceWithoutItsExitHandlers \
            >"$tmp/kill.out" 2>&1 &
        top=$!
        server=""
        for _ in $(seq 1 $((limit * 100))); do
            server=$(server_of "$mark") && break
            kill -0 "$top" 2>/dev/null || break
            sleep 0.01
        done
        [ -n "$server" ] || { cat "$tmp/kill.out" >&2; none_left "$mark" "the window test" 10; fail "no own X server seen"; }
        if [ "$moment" = answers ]; then
            n=$(display_of "$server")
            for _ in $(seq 1 $((limit * 10))); do
                DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1 && break
                kill -0 "$server" 2>/dev/null || break
                sleep 0.05
            done
        fi
        parent=$(sed -n 's/^PPid:[[:space:]]*//p' "/proc/$server/status" 2>/dev/null || true)
        kill -STOP "$top" ${parent:+"$parent"} 2>/dev/null || true
        alive=""
        [ -n "$parent" ] && [ "$(cat "/proc/$server/comm" 2>/dev/null)" = Xvfb ] && alive=1
        kill -KILL ${parent:+"$parent"} "$top" 2>/dev/null || true
        wait "$top" 2>/dev/null || true
        t0=$EPOCHREALTIME
        none_left "$mark" "a window test program killed outright as its own server $moment" 10
        [ -n "$alive" ] && break
        [ "$try" != 5 ] || fail "the server $moment: the program had always ended it before the kill"
    done
    echo "a window test program killed outright as its own server $moment (try $try):" \
        "its server ended in $(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }') s"
done
rm -f "$tmp/kill.out"

# --- An end-to-end test's shell killed outright --------------------------
# It ends without its clean-up, as by a kill of its process alone.
mark=ctest-returns-$$-$RANDOM
env QELT_MARK="$mark" bash -c 'source "$1/tests/e2e.sh" "$2" ""; echo "$E2E_TMP" >"$3"; exec sleep 600' \
    _ "$source" "$build/run" "$tmp/e2e" >"$tmp/e2e.out" 2>&1 &
shell=$!
for _ in $(seq 1 600); do
    [ -s "$tmp/e2e" ] || ! kill -0 "$shell" 2>/dev/null && break
    sleep 0.1
done
[ -s "$tmp/e2e" ] || { kill -KILL "$shell" 2>/dev/null || true; cat "$tmp/e2e.out" >&2; fail "e2e.sh started no X server"; }
kill -KILL "$shell"
wait "$shell" 2>/dev/null || true
rm -rf "$(cat "$tmp/e2e")"
none_left "$mark" "an end-to-end test's shell killed outright" 10
echo "an end-to-end test's shell killed outright: its X server ended"
echo "ctest returns: ok"
