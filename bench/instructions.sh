#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Instructions per loop iteration, counted by valgrind's callgrind: a figure that the machine's
# noise does not move. The null view from counts of 1 to 7 digits, the inline reference, and
# Form1's loop from counts of 1 and 7 digits (offscreen). Each case runs twice, with the counted
# clock preloaded for N and for 2N readings; the difference of the two counts over the difference
# of their iterations leaves out what a run costs once (its start and end, the result's text).
# Form1's event handling and painting come once per tick of the clock and once per refresh of the
# screen, not per iteration: they are counted apart, as what a painted refresh costs. Needs valgrind and a build (scripts/test.sh).
# Usage: bench/instructions.sh [N]   (default 50000: a count of 1 stays at one digit)
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-50000}
bin=build/bench
command -v valgrind >/dev/null || { echo "valgrind is missing (Debian: valgrind)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# callgrind_run OUT READINGS TOGGLES... -- ARGS...: one run; prints its iterations.
callgrind_run() {
    local out=$1 readings=$2 toggles=()
    shift 2
    while [ "$1" != -- ]; do
        toggles+=(--toggle-collect="$1")
        shift
    done
    shift
    MYORUPA_READINGS=$readings LD_PRELOAD=$PWD/$bin/libmyorupa-countedclock.so \
        QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out" \
        --collect-atstart=no "${toggles[@]}" "$bin/myorupa-loopcount" "$@" \
        >"$out.log" 2>"$out.err" || { cat "$out.err" >&2; exit 1; }
    sed -n 's/^iterations=//p' "$out.log"
}
totals() { sed -n 's/^totals: *//p' "$1"; }

# count NAME UNIT TOGGLES... -- ARGS...: the instructions per UNIT within the first toggle (the
# run's function), less those within the others.
count() {
    local name=$1 unit=$2
    shift 2
    local short long
    short=$(callgrind_run "$work/short" "$n" "$@")
    long=$(callgrind_run "$work/long" $((2 * n)) "$@")
    awk -v name="$name" -v unit="$unit" -v a="$(totals "$work/short")" \
        -v b="$(totals "$work/long")" -v i="$short" -v j="$long" \
        'BEGIN { printf "%-28s %9.2f instructions per %s\n", name, (b - a) / (j - i), unit }'
}

echo "== callgrind: instructions per iteration, runs of $n and $((2 * n)) iterations"
for digits in 1 2 3 4 5 6 7; do
    count "null view, ${digits}-digit count" iteration '*NullRun*' -- null $((10 ** (digits - 1)))
done
count "inline reference" iteration '*ReferenceRun*' -- reference
for digits in 1 7; do
    count "Form1, ${digits}-digit count" iteration '*RunLoop<Form1*' '*QCoreApplication::processEvents*' \
        '*Form1::Present*' -- form1 $((10 ** (digits - 1)))
done
echo "== callgrind: instructions per painted refresh of Form1 (a new frame and count), offscreen"
count "painted refresh" refresh '*PaintedRefreshes*' -- refresh
count "  of it the label's paint" refresh '*CountLabel::paintEvent*' -- refresh
count "  of it the label's text" refresh '*DrawText*' -- refresh
