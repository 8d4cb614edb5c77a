# The leak check's suppressions (tests/sanitizer_options.cpp) silence no
# leak of a program for the name of a folder it sits in.  A small program
# that leaks 77 bytes of its own (tests/leak_suppressions.cpp), built as
# the sanitizer build builds, with its settings, in a folder named after
# each suppression's words (and ones of plain names), must end with the
# leak check's report and exit code 1.  Arguments: the C++ compiler and the
# source directory.
set -euo pipefail

cxx=$1
source=$(cd "$2" && pwd)
tmp=$(mktemp -d /tmp/qelt-leak-suppressions-XXXXXX)
trap 'rm -rf "$tmp"' EXIT

# The suppressions' words: the text of each "leak:..." line, without the
# marks of its pattern (^ and $; a * stands for 15), split at each /.
mapfile -t words < <(sed -n 's/^ *\(return \)\{0,1\}"leak:\([^"]*\)\\n".*/\2/p' "$source/tests/sanitizer_options.cpp" |
    tr -d '^$' | sed 's/\*/15/g' | tr '/' '\n' | sed '/^$/d' | sort -u)
[ ${#words[@]} -gt 0 ] || { echo "FAIL: no suppressions found in tests/sanitizer_options.cpp" >&2; exit 1; }

bad=0
for word in plain drive "${words[@]}"; do
    dir="$tmp/$word/checkout"
    mkdir -p "$dir"
    cp "$source/tests/leak_suppressions.cpp" "$source/tests/sanitizer_options.cpp" \
        "$source/tests/sanitizer_options.h" "$dir/"
    "$cxx" -std=c++17 -g -O1 -fsanitize=address,undefined -fno-omit-frame-pointer \
        "$dir/leak_suppressions.cpp" "$dir/sanitizer_options.cpp" -o "$dir/leaks"
    code=0
    # Only the built-in settings: none of the caller's.
    env -u ASAN_OPTIONS -u LSAN_OPTIONS "$dir/leaks" >"$tmp/out" 2>&1 || code=$?
    if [ "$code" = 1 ] && grep -q "ERROR: LeakSanitizer: detected memory leaks" "$tmp/out" &&
        grep -q "77 byte(s) leaked" "$tmp/out"; then
        echo "under a folder named '$word': the leak is reported, exit code $code"
    else
        echo "FAIL: under a folder named '$word': exit code $code, and no report of the 77 bytes:" >&2
        sed 's/^/  | /' "$tmp/out" >&2
        bad=1
    fi
done
[ "$bad" = 0 ] || exit 1
echo "leak suppressions: ok"
