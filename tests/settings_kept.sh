# The run directory's env.ini is the player's: a build of the game (as
# ./run.sh configures it) puts the one of assets/ there where none is and
# never writes over one that is there, however much newer assets/env.ini
# is; a deleted one comes back, with the default of the day.  The tests'
# run directory follows assets/env.ini, as it follows every file there.
# Each on a copy of the sources, configured into a build directory of its
# own, which builds the files of assets/ alone (run_assets).
# Arguments: the source directory.
set -euo pipefail

source=$1
tmp=$(mktemp -d /tmp/qelt-settings-XXXXXX)
trap 'rm -rf "$tmp"' EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$tmp/log" ] && { echo "--- the last step's output:" >&2; tail -n 30 "$tmp/log" >&2; }
    exit 1
}

# The sources but for builds and the repository's history.
mkdir "$tmp/src"
tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$tmp/src" -xf -
assets=$tmp/src/assets/env.ini
[ -f "$assets" ] || fail "no assets/env.ini in $source"
cp "$assets" "$tmp/default"

# Configures the copy into the build directory $1 with the options after it.
configure() {
    local build=$1
    shift
    cmake -S "$tmp/src" -B "$build" -DCMAKE_BUILD_TYPE=Debug "$@" >"$tmp/log" 2>&1 || fail "configure $*"
}
# Builds the files of assets/ in the build directory $1, as every build does.
build_assets() { cmake --build "$1" --target run_assets >"$tmp/log" 2>&1 || fail "build of $1"; }
# A new default: the source changed, newer than any file of the run directory.
new_default() {
    sed -i "s/^Fps .*/Fps $1/" "$assets"
    grep -q "^Fps $1\$" "$assets" || fail "no Fps setting in assets/env.ini to change"
    touch -d '+1 hour' "$assets"
}

# --- The player's run directory -----------------------------------------
game=$tmp/game
configure "$game" -DQELT_TESTS=OFF
build_assets "$game"
run=$game/run/env.ini
cmp -s "$run" "$tmp/default" || fail "the first build did not put assets/env.ini in the run directory"
echo "first build: the default is there"

# The player edits it; later a pull brings a new default.
sed -i "s/^win_w .*/win_w 1280/" "$run"
grep -q "^win_w 1280\$" "$run" || fail "no win_w setting to edit"
touch -d '-1 hour' "$run"
cp -p "$run" "$tmp/edited"
new_default 50
build_assets "$game"
cmp -s "$run" "$tmp/edited" || fail "a build wrote over the player's env.ini: $(diff "$tmp/edited" "$run" | tr '\n' ' ')"
echo "a new default, a build: the player's edit is kept"
# A clean build, which first deletes what the build made, keeps it too.
cmake --build "$game" --target run_assets --clean-first >"$tmp/log" 2>&1 || fail "clean build of $game"
cmp -s "$run" "$tmp/edited" || fail "a clean build lost the player's env.ini"
echo "a clean build: the player's edit is kept"

# Deleted, it comes back as the new default.
rm "$run"
build_assets "$game"
cmp -s "$run" "$assets" || fail "a deleted env.ini did not come back as assets/env.ini"
echo "deleted, a build: the new default is back"
# A link that leads nowhere is someone's too.
rm "$run"
ln -s "$tmp/elsewhere.ini" "$run"
build_assets "$game"
[ -L "$run" ] && [ "$(readlink "$run")" = "$tmp/elsewhere.ini" ] || fail "a build replaced a link at env.ini"
[ ! -e "$tmp/elsewhere.ini" ] || fail "a build wrote through a link that led nowhere"
echo "a link that leads nowhere: kept as it is"

# --- The tests' run directory -------------------------------------------
tests=$tmp/tests
configure "$tests" -DQELT_TESTS=ON
build_assets "$tests"
run=$tests/run/env.ini
cmp -s "$run" "$assets" || fail "the tests' first build did not put assets/env.ini in the run directory"
sed -i "s/^win_w .*/win_w 1280/" "$run"
touch -d '-1 hour' "$run"
new_default 40
build_assets "$tests"
cmp -s "$run" "$assets" || fail "the tests' run directory did not follow assets/env.ini"
echo "the tests' run directory follows assets/env.ini"
echo "settings kept: ok"
