#!/usr/bin/env bash
# Installs what is missing; builds the shipped program as ./run.sh does
# (and its golden run), then with warnings as errors and the address and
# undefined-behaviour sanitizers, and runs every test under a virtual X
# display; then builds the program once more with the thread sanitizer,
# runs the sound and audio tests in that build and plays the whole program
# once under an X server of its own.
# Every stage runs, whatever failed before it (a stage whose build failed
# is reported as not run); at the end each failed stage is listed with its
# failed tests, and the exit code is 1.
# Arguments go to ctest (for example: -R Machine); arguments that match no
# test of the sanitizer build fail its stage (the thread sanitizer build,
# which has few tests, may match none and says so).  QELT_JOBS sets how
# many jobs build and test at once (all processors by default).
set -uo pipefail
cd "$(dirname "$0")"

jobs=${QELT_JOBS:-$(nproc)}
build=${QELT_TEST_BUILD:-build/test}
tsan_build=${QELT_TSAN_BUILD:-build/tsan}
release_build=${QELT_RELEASE_BUILD:-build/release}

source scripts/stages.sh   # stage, not_run, ctest_stage and the failures

stage "packages" scripts/deps.sh --tests
# Only for bench_z80ex: without it that benchmark is not built.
stage "optional packages" scripts/deps.sh --optional libz80ex-dev

# The shipped build, as ./run.sh makes it: some end-to-end tests need a
# program without the sanitizers' start-up; the golden run is built there
# too, for the code the speed work is for.
release_built=""
stage "shipped build ($release_build)" bash -c '
    cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=Release -DQELT_TESTS=OFF >/dev/null &&
    cmake --build "$1" -j"$2" --target all test_golden' _ "$release_build" "$jobs" && release_built=1
test_built=""
stage "sanitizer build ($build)" bash -c '
    cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQELT_WERROR=ON -DQELT_SANITIZE=ON \
      -DQELT_RELEASE_RUN_DIR="$PWD/$3/run" >/dev/null &&
    cmake --build "$1" -j"$2"' _ "$build" "$jobs" "$release_build" && test_built=1
tsan_built=""
stage "thread sanitizer build ($tsan_build)" bash -c '
    cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQELT_WERROR=ON -DQELT_TSAN=ON >/dev/null &&
    cmake --build "$1" -j"$2"' _ "$tsan_build" "$jobs" && tsan_built=1

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The tests run under X displays of their own, whatever driver, display and
# SDL video settings the shell names (a Wayland desktop's names its own).
export SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY "${!SDL_VIDEO_@}"
rm -f "$build/Testing/Temporary/LastTestsFailed.log" "$tsan_build/Testing/Temporary/LastTestsFailed.log"
if [ -n "$test_built" ]; then
    [ -n "$release_built" ] || echo "(the shipped build failed: the tests that run it fail)"
    # -noreset: the server stays as it is between test programs (a reset
    # when the last client leaves may turn away one that connects
    # meanwhile).  Arguments that match no test there fail: nothing would
    # have been tested.
    ctest_stage "tests ($build, under a virtual X display)" "$build" error \
        xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
        ctest --test-dir "$build" --output-on-failure -j"$jobs" "$@"
else
    not_run "tests ($build)" "its build failed"
fi
# The game and audio threads: any data race fails its test.  That build has
# only the sound and audio tests and the played program: a filter may match
# none of them, but without one it must find its tests.
if [ -n "$tsan_built" ]; then
    tsan_none=error
    [ $# = 0 ] || tsan_none=ignore
    ctest_stage "thread sanitizer tests ($tsan_build)" "$tsan_build" "$tsan_none" \
        ctest --test-dir "$tsan_build" --output-on-failure -j"$jobs" "$@"
else
    not_run "thread sanitizer tests ($tsan_build)" "its build failed"
fi

if [ ${#failures[@]} -gt 0 ]; then
    echo "=== FAILED:"
    printf '  %s\n' "${failures[@]}"
    exit 1
fi
echo "=== every stage passed"
