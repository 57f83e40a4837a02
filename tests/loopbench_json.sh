#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# myorupa-loopbench --json: one JSON object per run, then the summary, with the zone the clock
# is read in. faketime moves the clock on by 2 µs at every reading, so a run takes under a second
# whatever else the machine is doing.
# Usage: loopbench_json.sh LOOPBENCH
set -uo pipefail
for tool in faketime python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
TZ=Asia/Tokyo faketime -f "+0 i0.000002" "$1" --runs 2 --json | python3 -c '
import json, sys
lines = sys.stdin.read().splitlines()
assert len(lines) == 3, lines
runs = [json.loads(line) for line in lines[:2]]
summary = json.loads(lines[2])
for number, run in enumerate(runs, 1):
    assert run["run"] == number, run
    assert run["zone"] == "Asia/Tokyo", run
    assert run["iterations"] > 0 and 8 < run["seconds"] < 12, run
    assert abs(run["iterations_per_second"] - run["iterations"] / run["seconds"]) < 0.01 * run["iterations_per_second"], run
    # One serving per cycle of 13500 iterations, the first at the 5000th.
    assert run["score"] == (run["iterations"] + 8500) // 13500, run
rates = sorted(run["iterations_per_second"] for run in runs)
assert summary["runs"] == 2 and summary["zone"] == "Asia/Tokyo", summary
assert abs(summary["median_iterations_per_second"] - sum(rates) / 2) <= 1, summary
assert summary["median_score"] == sum(run["score"] for run in runs) / 2, summary
for key in ("cv_percent", "median_reference_iterations_per_second", "null_vs_reference"):
    assert summary[key] >= 0, summary
print("PASS: two runs and a summary, in JSON, in the zone of TZ")
'
