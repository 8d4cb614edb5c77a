# The test stages of ./test.sh (ctest_stage, of scripts/stages.sh), on a
# build directory of two tests, one that passes and one that fails:
# arguments that match no test fail a stage that must find one, and say
# so; a stage that may find none says so and passes; a failed test fails
# either, and is listed.
# Argument: the source directory.
set -euo pipefail

source "$1/scripts/stages.sh"
tmp=$(mktemp -d /tmp/qelt-stages-XXXXXX)
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/CTestTestfile.cmake" <<CMAKE
add_test(Passes [==[$(command -v true)]==])
add_test(Fails [==[$(command -v false)]==])
CMAKE

# The arguments, what a run of no test is, and what the stage must end
# with and say.
cases=(
    "-R NoTestIsNamedLikeThis|error|fail|no test there matches the arguments"
    "-R NoTestIsNamedLikeThis|ignore|pass|no test there matches the arguments; not a failure"
    "-R Passes|error|pass|"
    "-R Passes|ignore|pass|"
    "-R Fails|error|fail|failed tests: Fails"
    "-R Fails|ignore|fail|failed tests: Fails"
    "-E .|error|fail|no test there matches the arguments"
)
bad=0
for c in "${cases[@]}"; do
    IFS='|' read -r args none want says <<<"$c"
    failures=()
    code=0
    # shellcheck disable=SC2086  # the arguments are words
    ctest_stage "stage" "$tmp" "$none" ctest --test-dir "$tmp" $args >"$tmp/out" 2>&1 || code=$?
    printf '%s\n' "${failures[@]}" >>"$tmp/out"
    got=pass
    [ "$code" = 0 ] || got=fail
    what="$args (no test found: $none): $got"
    if [ "$got" != "$want" ]; then
        echo "FAIL: $what, not $want" >&2
        bad=1
    elif [ -n "$says" ] && ! grep -qF -- "$says" "$tmp/out"; then
        echo "FAIL: $what, without '$says'" >&2
        bad=1
    else
        echo "$what${says:+, '$says'}"
        continue
    fi
    sed 's/^/  | /' "$tmp/out" >&2
done
[ "$bad" = 0 ] || exit 1
echo "ctest stage: ok"
