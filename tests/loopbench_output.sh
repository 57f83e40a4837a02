#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# What myorupa-loopbench prints, as text and as JSON, for runs of known length: faketime starts
# the clock 0.8 s into a second and moves it on by 2 µs at every reading, so that the first run
# lasts 9.2 s and the second 10 s, each at 500 000 readings a second (a cycle of 13 500
# iterations reads the clock 13 508 times), and a run takes under a second whatever else the
# machine is doing. Both ways print the same figures; the JSON stays valid whatever TZ holds.
# Usage: loopbench_output.sh LOOPBENCH
set -uo pipefail
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
needs faketime python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

loopbench() { # loopbench NAME ARG...: NAME.out and NAME.err
    local name=$1
    shift
    faketime -f "@2026-12-22 09:59:55.8 i0.000002" "$program" "$@" >"$work/$name.out" 2>"$work/$name.err"
}
program=$1
TZ=$'Asia\\Tokyo "x"\x01\xff' loopbench json --runs 2 --json
TZ=Asia/Tokyo loopbench text --runs 2
loopbench reference --runs 1 --reference --json

python3 - "$work" <<'EOF_PY'
import json, re, statistics, sys

work = sys.argv[1]
failures = 0
def check(name, ok):
    global failures
    print(("PASS: " if ok else "FAIL: ") + name)
    failures += not ok

def read(name):
    return open(f"{work}/{name}", "rb").read().decode("utf-8")

def json_lines(name):
    try:
        return [json.loads(line) for line in read(name).splitlines()]
    except ValueError as error:
        print(f"{name}: {error}")
        return []

def near(a, b, within):
    return abs(a - b) <= within

rate = 500_000 * 13_500 / 13_508
lines = json_lines("json.out")
check("--json: two runs and a summary, valid JSON in UTF-8", len(lines) == 3)
if len(lines) != 3:
    sys.exit(1)
runs, summary = lines[:2], lines[2]
check("the zone as TZ gives it, its byte of no character as U+FFFD",
      all(line["zone"] == 'Asia\\Tokyo "x"\x01\ufffd' for line in lines))
for number, (run, seconds) in enumerate(zip(runs, (9.2, 10)), 1):
    # The rate is given as a whole number.
    check(f"run {number}: {run['seconds']} s, {run['iterations_per_second']} iterations/s, as faketime "
          f"makes them", run["run"] == number and near(run["seconds"], seconds, 0.001)
          and near(run["iterations_per_second"], rate, 1)
          and near(run["iterations"], run["iterations_per_second"] * run["seconds"], 0.5 * seconds + 1))
    check(f"run {number}: a serving a cycle of 13500 iterations, the first at the 5000th",
          run["score"] == (run["iterations"] + 8500) // 13500)
    check(f"run {number}: cpu_share is cpu_seconds over seconds",
          0 < run["cpu_seconds"] and near(run["cpu_share"], run["cpu_seconds"] / run["seconds"], 1e-4))
scores = [run["score"] for run in runs]
rates = [run["iterations_per_second"] for run in runs]
check(f"the runs score differently: {scores}", scores[0] != scores[1])
check("the summary's scores: best, median (a half, unrounded), lowest, highest",
      summary["runs"] == 2 and summary["best_score"] == summary["max_score"] == max(scores)
      and summary["median_score"] == sum(scores) / 2 and summary["min_score"] == min(scores))
check("the summary's rates: best, median, lowest, highest, and their coefficient of variation",
      all(near(summary[f"{key}_iterations_per_second"], value, 1) for key, value in
          (("best", max(rates)), ("median", sum(rates) / 2), ("min", min(rates)), ("max", max(rates))))
      and near(summary["cv_percent"], 100 * statistics.stdev(rates) / statistics.mean(rates), 0.01))
seconds = sum(run["seconds"] for run in runs)
cpu = sum(run["cpu_seconds"] for run in runs)
check("the summary's seconds and cpu_seconds are the runs' together, cpu_share their ratio",
      near(summary["seconds"], seconds, 2e-6) and near(summary["cpu_seconds"], cpu, 2e-6)
      and near(summary["cpu_share"], cpu / seconds, 1e-4))

def warned(err, shares):
    """stderr has one line for each run with under 95 % of the processor, naming it, and no other."""
    lines = err.splitlines()
    low = [number for number, share in enumerate(shares, 1) if share < 0.95]
    return len(lines) == len(low) and all(
        line.startswith(f"warning: run {number} had the processor for ") for line, number in zip(lines, low))
check("--json: a warning on stderr for each run under 95 % of the processor, and no other",
      warned(read("json.err"), [run["cpu_share"] for run in runs]))

# The text: a line for each run, then the table.
text = read("text.out").splitlines()
number = r"([0-9][0-9,]*(?:\.[0-9]+)?)"
run_line = re.compile(rf"^run ([12]):  score +{number} +{number} iterations/s +([0-9.]+) s  cpu +([0-9.]+) %$")
parsed = [run_line.match(line) for line in text[:2]]
check("text: a line for each run", all(parsed) and len(text) >= 2)
figure = lambda value: float(value.replace(",", ""))
if all(parsed):
    check("text: each run's score, rate and length as the JSON gives them",
          all(float(m[1]) == json_run["run"] and figure(m[2]) == json_run["score"]
              and figure(m[3]) == json_run["iterations_per_second"] and float(m[4]) == round(json_run["seconds"], 3)
              for m, json_run in zip(parsed, runs)))
    shares = [float(m[5]) / 100 for m in parsed]
    check("text: a warning on stderr for each run under 95 % of the processor, and no other",
          warned(read("text.err"), shares))
# Cells two spaces or more apart, the row's name first.
rows = {cells[0]: cells[1:] for cells in (re.split(r"  +", line) for line in text[3:])}
check("text: the table's headings", rows.get("2 runs") == ["best", "median", "lowest", "highest", "spread"])
def row(name):
    return [figure(cell) for cell in rows.get(name, [])[:4]]
check("text: the score's best, median, lowest and highest as the JSON's",
      row("score") == [summary[key] for key in ("best_score", "median_score", "min_score", "max_score")])
check("text: the rate's best, median, lowest and highest as the JSON's",
      row("iterations/s") == [summary[f"{key}_iterations_per_second"] for key in ("best", "median", "min", "max")])

reference = json_lines("reference.out")
check("--runs 1 --reference: one run and a summary", len(reference) == 2)
if len(reference) == 2:
    run, summary = reference
    check("the reference's rate beside the run's, as faketime makes it",
          near(run["reference_iterations_per_second"], rate, 1)
          and near(summary["median_reference_iterations_per_second"], rate, 1)
          and near(summary["null_vs_reference"],
                   summary["median_iterations_per_second"] / summary["median_reference_iterations_per_second"], 1e-4))
    check("one run: its figures are the summary's best, median, lowest and highest",
          summary["runs"] == 1 and all(summary[f"{key}_score"] == run["score"] for key in ("best", "median", "min", "max")))
print(f"{failures} failed")
if failures:
    for name in ("json", "text", "reference"):
        print(f"--- stderr of the {name} run:\n" + read(f"{name}.err"), end="")
sys.exit(failures != 0)
EOF_PY
