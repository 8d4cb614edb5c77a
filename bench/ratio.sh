#!/usr/bin/env bash
# Runs two benchmarks by turns and prints how many times the first's
# passes per host second are the second's (or, where one of them does not
# print passes, its T-states per host second): each round's ratio and
# their median.  The order alternates from round to round, so that neither
# always runs on a machine warmed or loaded by the other.
#
#   bench/ratio.sh                  bench_x1 against bench_z80ex of build/release, 5 rounds
#   bench/ratio.sh A B [ROUNDS]     any two benchmarks with such a figure,
#                                   e.g. bench_game or bench_x1 of two builds
#
# Each runs in its build's run directory.  Where both print an "after one
# pass:" line, the lines must be the same (the same loop, the same
# machine state after it), or the comparison fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
a=${1:-$root/build/release/bench/bench_x1}
b=${2:-$root/build/release/bench/bench_z80ex}
rounds=${3:-5}

for p in "$a" "$b"; do
    if [ ! -x "$p" ]; then
        if [ "$(basename "$p")" = bench_z80ex ]; then
            echo "skipped: $p is not built: the Z80 interpreter library z80ex is not installed" \
                "(apt-get install libz80ex-dev, then build again)"
        else
            echo "skipped: $p is not built"
        fi
        exit 0
    fi
done

a=$(realpath "$a")
b=$(realpath "$b")
# Runs the benchmark $1 in its build's run directory; its output to $2.
bench() { (cd "$(dirname "$1")/../run" && "$1") >"$2"; }
# The figure "$2 per host second" of the output $1.
figure() { sed -n "s/^$2 per host second:\\{0,1\\} *\\([0-9.e+]*\\).*/\\1/p" "$1" | head -n 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
ratios=()
for i in $(seq 1 "$rounds"); do
    if [ $((i % 2)) = 1 ]; then
        bench "$a" "$out/a"; bench "$b" "$out/b"
    else
        bench "$b" "$out/b"; bench "$a" "$out/a"
    fi
    what=passes
    fa=$(figure "$out/a" "$what")
    fb=$(figure "$out/b" "$what")
    if [ -z "$fa" ] || [ -z "$fb" ]; then
        what=T-states
        fa=$(figure "$out/a" "$what")
        fb=$(figure "$out/b" "$what")
    fi
    [ -n "$fa" ] && [ -n "$fb" ] || { echo "FAIL: no figure per host second in both" >&2; exit 1; }
    if [ "$i" = 1 ]; then
        pa=$(grep '^after one pass:' "$out/a" || true)
        pb=$(grep '^after one pass:' "$out/b" || true)
        if [ -n "$pa" ] && [ -n "$pb" ]; then
            [ "$pa" = "$pb" ] || { printf 'FAIL: not the same loop:\n  %s\n  %s\n' "$pa" "$pb" >&2; exit 1; }
            echo "both, $pa"
            echo "T-states per pass: $(basename "$a") $(sed -n 's/^T-states per pass: //p' "$out/a")," \
                "$(basename "$b") $(sed -n 's/^T-states per pass: //p' "$out/b")"
        fi
    fi
    r=$(awk -v x="$fa" -v y="$fb" 'BEGIN { printf "%.2f", x / y }')
    ratios+=("$r")
    echo "round $i: $what per host second: $(basename "$a") $fa, $(basename "$b") $fb: ${r}x"
done
median=$(printf '%s\n' "${ratios[@]}" | sort -g |
    awk '{ v[NR] = $1 } END { printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
echo "median ratio: ${median}x over $rounds rounds"
