# The test programs that build the framework object (those that hold `sys`)
# run with no display.  The object cannot open its window and ends the
# process in its start-up, before main: each program must fail and say
# why (the test main's line, beside the window error's exit code), whether
# run on its tests or asked to list them; and ctest, asked for the suites
# of such a program, must fail with the program's message instead of
# finding no test.
# Arguments: the build directory and the source directory.
set -euo pipefail

build=$1
source=$2
tmp=$(mktemp -d /tmp/qelt-no-display-XXXXXX)
trap 'rm -rf "$tmp"' EXIT

fail() {
    echo "FAIL: $*" >&2
    for f in "$tmp"/out "$tmp"/err; do
        [ -f "$f" ] && { echo "--- $(basename "$f"):" >&2; tail -n 20 "$f" >&2; }
    done
    exit 1
}
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY "$@"; }

programs=()
for p in "$build"/tests/test_*; do
    [ -x "$p" ] || continue
    if nm --defined-only "$p" | awk '$3 == "sys" { found = 1 } END { exit !found }'; then programs+=("$p"); fi
done
[ ${#programs[@]} -gt 0 ] || fail "no test program in $build/tests holds the framework object"

for p in "${programs[@]}"; do
    name=$(basename "$p")
    for args in "" --gtest_list_tests; do
        what="$name $args"
        code=0
        nodisplay "$p" $args >"$tmp/out" 2>"$tmp/err" || code=$?
        [ "$code" != 0 ] || fail "$what: exit code 0"
        grep -qx "error @Win::OpenWin()" "$tmp/out" || fail "$what: no window error"
        grep -qx "FAILED: the process ended in its start-up, before any test ran" "$tmp/err" ||
            fail "$what: no failure message"
        echo "$what: exit code $code, $(grep -A1 -x "error @Win::OpenWin()" "$tmp/out" | tail -n 1)"
    done

    # ctest on the program's suites, its tests listed as the build lists
    # them, into a list of this test's own.
    dir="$tmp/ctest-$name"
    mkdir -p "$dir"
    cat >"$dir/CTestTestfile.cmake" <<EOF
include([==[$source/tests/gtest_list.cmake]==])
qelt_list_tests(EXE [==[$p]==] SOURCE [==[$source/tests/$name.cpp]==]
  WORKING_DIRECTORY [==[$PWD]==] LIST_FILE [==[$dir/list.cmake]==] TIMEOUT 300)
EOF
    suites=$(sed -n 's/^TEST\(_F\)\{0,1\}(\([A-Za-z0-9_]*\),.*/\2/p' "$source/tests/$name.cpp" | sort -u | paste -sd '|')
    [ -n "$suites" ] || fail "$name: no suites in its source"
    code=0
    nodisplay ctest --test-dir "$dir" --output-on-failure -R "^($suites)\\." >"$tmp/out" 2>"$tmp/err" || code=$?
    [ "$code" != 0 ] || fail "ctest -R '^($suites)\\.' on $name: exit code 0"
    if grep -q "No tests were found" "$tmp/out"; then fail "ctest on $name: no tests found"; fi
    grep -q "FAILED: the process ended in its start-up, before any test ran" "$tmp/out" ||
        fail "ctest on $name: no failure message"
    [ ! -e "$dir/list.cmake" ] || fail "ctest on $name: the failed listing was kept"
    echo "ctest -R '^($suites)\\.' on $name: exit code $code, $(grep -c '\*\*\*Failed' "$tmp/out") tests failed"
done
# A test program that builds framework objects of its own, in its tests:
# the end comes inside a test while the test captures the program's
# output.  The guard's line names that test, what the framework printed
# before the end comes with it, and the test's own settings file goes.
sys_test="$build/tests/test_sys"
[ -x "$sys_test" ] || fail "no $sys_test"
code=0
# Not through the function: $! must be the program's own number (env runs
# it in its own place), which names the settings file.
env -u DISPLAY -u WAYLAND_DISPLAY "$sys_test" --gtest_filter=SysTest.SizesComeFromTheSettings \
    >"$tmp/out" 2>"$tmp/err" &
pid=$!
wait "$pid" || code=$?
[ "$code" != 0 ] || fail "test_sys: exit code 0"
grep -qx "FAILED: the process ended in SysTest.SizesComeFromTheSettings, before its tests had finished" "$tmp/err" ||
    fail "test_sys: the test that ended is not named"
grep -qx "error @Win::OpenWin()" "$tmp/err" || fail "test_sys: the framework's reason is not shown"
[ ! -e "/tmp/qelt-sys-$pid.ini" ] || { rm -f "/tmp/qelt-sys-$pid.ini"; fail "test_sys: its settings file was left"; }
echo "test_sys: exit code $code, the test named"

echo "no display: ok"
