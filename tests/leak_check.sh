# The leak check at exit finds a leak of the program's own, on the main
# thread and on the audio thread, with the sanitizer build's settings and
# the libraries of a window, an OpenGL context and the audio device
# loaded: tests/leak_check.cpp leaks 77 bytes on one and 91 on the other.
# The report must name exactly those two blocks (a library's leak would be
# one more: the suppressions missed it; so would the block that only a
# loaded module's thread-local storage holds), each with the function that
# made it, and the program must end with exit code 1, the check itself
# whole (no fatal error of its own, as its tracer can meet).  Several runs:
# where the runtime's allocations land differs from run to run.
# Arguments: the program and its module.
set -euo pipefail

program=$1
module=$2
tmp=$(mktemp -d /tmp/qelt-leak-check-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
runs=${QELT_LEAK_RUNS:-3}

# A block's report in the output: its stack down to the blank line after it.
leak_stack() { sed -n "/^Direct leak of $1 byte(s) in 1 object(s)/,/^\$/p" "$tmp/out"; }

bad=0
for run in $(seq "$runs"); do
    code=0
    # Only the built-in settings: none of the caller's.
    env -u ASAN_OPTIONS -u LSAN_OPTIONS SDL_AUDIODRIVER=dummy "$program" "$module" >"$tmp/out" 2>&1 || code=$?
    problems=()
    [ "$code" = 1 ] || problems+=("exit code $code, not 1")
    grep -q "LeakSanitizer has encountered a fatal error" "$tmp/out" && problems+=("the leak check died")
    grep -q "ERROR: LeakSanitizer: detected memory leaks" "$tmp/out" || problems+=("no leak report")
    leak_stack 77 | grep -q " in main " || problems+=("no report of the main thread's 77 bytes from main")
    leak_stack 91 | grep -q " in leak_OnAudioThread " ||
        problems+=("no report of the audio thread's 91 bytes from leak_OnAudioThread")
    grep -q "SUMMARY: AddressSanitizer: 168 byte(s) leaked in 2 allocation(s)" "$tmp/out" ||
        problems+=("the report holds more than the two blocks: $(grep -m 1 SUMMARY "$tmp/out" || echo 'no summary')")
    if [ ${#problems[@]} = 0 ]; then
        echo "run $run: the two blocks reported, nothing else, exit code 1"
    else
        echo "FAIL: run $run: $(IFS=';'; echo "${problems[*]}"):" >&2
        sed 's/^/  | /' "$tmp/out" >&2
        bad=1
    fi
done
[ "$bad" = 0 ] || exit 1
echo "leak check: ok"
