#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Runs the benchmarks: what the clocks cost, the loop, the window on xcb and offscreen, start-up,
# system calls and how soon closing ends a run; the clock and loop figures also as on a machine
# whose clock source user space cannot read (the slow-clock fixture preloaded). The ones that need
# a display run under their own Xvfb with icewm. Needs a build (scripts/test.sh). The zone the
# clock is read in is the caller's: TZ=Asia/Tokyo bench/window-bench.sh, say.
# Usage: bench/window-bench.sh [RUNS]   (each run of a loop benchmark takes 9 to 10 seconds)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
bin=build/bench
slow=$PWD/$bin/libmyorupa-slowclock.so

# shellcheck source=../tests/xvfb-session.sh
source tests/xvfb-session.sh

echo "== clock readings"
"$bin/myorupa-clockbench"
echo "== clock readings, slow clock source"
LD_PRELOAD=$slow "$bin/myorupa-clockbench"
echo "== loop: null view beside the same steps inline"
"$bin/myorupa-loopbench" --runs "$runs" --reference
echo "== loop, slow clock source"
LD_PRELOAD=$slow "$bin/myorupa-loopbench" --runs "$runs" --reference

# window_bench [ENV...]: Form1 beside the null view, with a key pressed every 0.2 s meanwhile.
window_bench() {
    env "$@" "$bin/myorupa-windowbench" --runs "$runs" 2>/dev/null &
    local bench=$!
    while kill -0 "$bench" 2>/dev/null; do
        xdotool key shift 2>/dev/null || true
        sleep 0.2
    done
    wait "$bench"
}
echo "== window: Form1 on xcb beside the null view"
window_bench
echo "== window on xcb, slow clock source"
window_bench LD_PRELOAD="$slow"
echo "== window: the same offscreen, with no display server"
window_bench QT_QPA_PLATFORM=offscreen
echo "== start-up"
"$bin/myorupa-startupbench" "$bin/myorupa-startup-probe" "$bin/myorupa-startup-button" \
    "$bin/myorupa-startup-minimal" 15 2>/dev/null

echo "== closing the window during a run, to the program's end (5 times)"
worst=0
for _ in 1 2 3 4 5; do
    build/window/myorupa-bench &
    app=$!
    wait_for_window || { echo "the window never appeared" >&2; exit 1; }
    sleep 0.5
    xdotool mousemove --window "$window" 60 132 click 1
    sleep 1
    start=$(date +%s%N)
    wmctrl -i -c "$window"
    wait "$app" || true
    took=$((($(date +%s%N) - start) / 1000000))
    echo "closed in ${took} ms"
    [ "$took" -gt "$worst" ] && worst=$took
    app=""
done
echo "close_to_exit_worst_ms=$worst"

if command -v strace >/dev/null; then
    echo "== system calls of one null-view run"
    strace -f -c -o "$work/strace" "$bin/myorupa-loopbench" --runs 1 --json >"$work/loop"
    iterations=$(sed -n 's/.*"iterations":\([0-9]*\).*/\1/p' "$work/loop" | head -1)
    calls=$(awk '$NF == "total" {print $4}' "$work/strace")
    # the whole process: start-up and exit included
    echo "syscalls=$calls iterations=$iterations syscalls_per_iteration=$(awk "BEGIN {printf \"%.2e\", $calls / $iterations}")"
fi
