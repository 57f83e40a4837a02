#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Runs the benchmarks that need a display under their own Xvfb with icewm, and the loop
# benchmark, and counts the loop's system calls. Needs a build (scripts/test.sh). The zone
# the clock is read in is the caller's: TZ=Asia/Tokyo bench/window-bench.sh, say.
# Usage: bench/window-bench.sh [RUNS]   (each run of a loop benchmark takes ten seconds)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
bin=build/bench

# shellcheck source=../tests/xvfb-session.sh
source tests/xvfb-session.sh

echo "== loop: null view beside the same steps inline"
"$bin/myorupa-loopbench" --runs "$runs"
echo "== window: Form1 on xcb beside the null view"
"$bin/myorupa-windowbench" --runs "$runs" 2>/dev/null
echo "== window: the same with Qt's shared-memory backing store (QT_XCB_NO_MITSHM=0)"
QT_XCB_NO_MITSHM=0 "$bin/myorupa-windowbench" --runs "$runs" 2>/dev/null
echo "== window: the same offscreen, with no display server"
QT_QPA_PLATFORM=offscreen "$bin/myorupa-windowbench" --runs "$runs" 2>/dev/null
echo "== start-up"
"$bin/myorupa-startupbench" "$bin/myorupa-startup-probe" "$bin/myorupa-startup-button" \
    "$bin/myorupa-startup-minimal" 15 2>/dev/null
if command -v strace >/dev/null; then
    echo "== system calls of one null-view run"
    strace -f -c -o "$work/strace" "$bin/myorupa-loopbench" --runs 1 >"$work/loop"
    iterations=$(sed -n 's/.*iterations_total=\([0-9]*\).*/\1/p' "$work/loop" | tail -1)
    calls=$(awk '$NF == "total" {print $4}' "$work/strace")
    # the whole process: start-up and exit included
    echo "syscalls=$calls iterations=$iterations syscalls_per_iteration=$(awk "BEGIN {printf \"%.2e\", $calls / $iterations}")"
fi
