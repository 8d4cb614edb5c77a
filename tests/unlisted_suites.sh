# A program that cannot list its tests is run by ctest one suite at a time
# (tests/gtest_list.cmake): each suite's test fails when one of its tests
# failed, whatever others were skipped; is skipped only when every one of
# its tests that ran was skipped; passes otherwise; and fails when it ran
# no test.  The program: tests/unlisted_suites.cpp, whose suites are the
# cases.  Arguments: that program and the source directory.
set -euo pipefail

program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source=$(cd "$2" && pwd)
tmp=$(mktemp -d /tmp/qelt-unlisted-XXXXXX)
trap 'rm -rf "$tmp"' EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- ctest's output:" >&2
    cat "$tmp/out" >&2 2>/dev/null || true
    exit 1
}

# The suite's test and how ctest must count it.
cases=(
    "FailsAndSkips.* Failed"
    "Skips.* Skipped"
    "PassesAndSkips.* Passed"
    "Passes.* Passed"
    "Fails.* Failed"
    "Disabled.* Failed"
    "NotBuilt.* Failed"
)

code=0
"$program" --gtest_list_tests >/dev/null 2>&1 || code=$?
[ "$code" != 0 ] || fail "the program listed its tests"

cat >"$tmp/CTestTestfile.cmake" <<CMAKE
include([==[$source/tests/gtest_list.cmake]==])
qelt_list_tests(EXE [==[$program]==] SOURCE [==[$source/tests/unlisted_suites.cpp]==]
  WORKING_DIRECTORY [==[$tmp]==] LIST_FILE [==[$tmp/list.cmake]==] TIMEOUT 300)
CMAKE
code=0
ctest --test-dir "$tmp" --output-on-failure >"$tmp/out" 2>&1 || code=$?
[ "$code" != 0 ] || fail "ctest: exit code 0"
grep -q "unlisted_suites listed no tests" "$tmp/out" || fail "no warning that the program listed no tests"
[ ! -e "$tmp/list.cmake" ] || fail "the failed listing was kept"
if grep -q "100% tests passed" "$tmp/out"; then fail "ctest says every test passed"; fi

# "N/M Test #K: NAME ....   Passed" or "***Failed" or "***Skipped": NAME STATUS.
sed -n 's/^ *[0-9]*\/[0-9]* *Test *#[0-9]*: \([^ ]*\) \.*[ *]*\([A-Za-z]*\).*/\1 \2/p' "$tmp/out" | sort >"$tmp/got"
printf '%s\n' "${cases[@]}" | sort >"$tmp/want"
bad=0
for c in "${cases[@]}"; do
    name=${c% *}
    got=$(awk -v n="$name" '$1 == n { print $2 }' "$tmp/got")
    if [ "$got" = "${c##* }" ]; then
        echo "$name: $got"
    else
        echo "$name: ${got:-(not run)}, not ${c##* }" >&2
        bad=1
    fi
done
[ "$bad" = 0 ] || fail "a suite's test ended otherwise"
cmp -s "$tmp/got" "$tmp/want" || { diff "$tmp/want" "$tmp/got" >&2 || true; fail "other tests than the suites"; }
echo "unlisted suites: ok"
