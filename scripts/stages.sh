# The stages of ./test.sh, sourced by it (and by tests/ctest_stage.sh, which
# checks them): each stage runs whatever failed before it, and its failure
# is noted in `failures`, one line per failed stage, for the report at the
# end.
failures=()

# Runs the stage $1, the command $2...; a failure is noted, and the result
# is the command's.
stage() {
    local name=$1 t0=$EPOCHREALTIME code=0
    shift
    echo "=== $name"
    "$@" || code=$?
    local secs
    secs=$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", b - a }')
    if [ "$code" = 0 ]; then
        echo "=== $name: passed in $secs s"
    else
        echo "=== $name: FAILED (exit code $code) in $secs s"
        failures+=("$name: exit code $code")
    fi
    return "$code"
}
# A stage that cannot run: $1, because $2.
not_run() {
    echo "=== $1: not run: $2"
    failures+=("$1: not run: $2")
}
# The tests ctest found failing in the build directory $1, for the report.
failed_tests() {
    local list="$1/Testing/Temporary/LastTestsFailed.log"
    [ -s "$list" ] && failures+=("  failed tests: $(sed 's/^[0-9]*://' "$list" | paste -sd ' ')")
    rm -f "$list"
}

# The command $2..., its output shown and kept in the file $1 too; the
# result is the command's.
logged() {
    local log=$1
    shift
    "$@" 2>&1 | tee "$log"
    return "${PIPESTATUS[0]}"
}
# Runs the tests of the build directory $2 as the stage $1 by the ctest
# command $4... (its arguments last: the caller's, such as -R Pattern).  A
# run that finds no test to run, as with a filter that matches none, is
# $3: "error", the stage fails and says so; or "ignore", it says so and
# passes.  (ctest itself says "No tests were found!!!", and by default
# passes; asked to ignore such a run, it would not say so.)
ctest_stage() {
    local name=$1 dir=$2 none=$3 log code=0
    shift 3
    [ "$none" = ignore ] || set -- "$@" --no-tests=error
    log=$(mktemp /tmp/qelt-ctest-XXXXXX)
    stage "$name" logged "$log" "$@" || code=$?
    if grep -q "^No tests were found" "$log"; then
        if [ "$none" = error ]; then
            failures+=("  no test there matches the arguments")
        else
            echo "=== $name: no test there matches the arguments; not a failure"
        fi
    fi
    rm -f "$log"
    [ "$code" = 0 ] || failed_tests "$dir"
    return "$code"
}
