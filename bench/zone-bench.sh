#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# The loop rate in several time zones: the score must not depend on where the user lives.
# Each given build of myorupa-loopbench runs in every zone in turn, interleaved; each run takes
# about twenty seconds (the null view, then the inline reference). The builds must know
# --reference and --json.
# Usage: bench/zone-bench.sh [RUNS [LOOPBENCH...]]   (default: 3 runs of build/bench's)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
shift || true
[ $# -gt 0 ] || set -- build/bench/myorupa-loopbench
zones=(UTC Asia/Tokyo America/New_York Australia/Lord_Howe Europe/Berlin)

declare -A rate reference
for ((run = 1; run <= runs; run++)); do
    for zone in "${zones[@]}"; do
        for bench in "$@"; do
            line=$(TZ=$zone "$bench" --runs 1 --reference --json 2>/dev/null | head -1)
            rate[$bench,$zone]+=" $(sed -n 's/.*"iterations_per_second":\([0-9]*\).*/\1/p' <<<"$line")"
            reference[$bench,$zone]+=" $(sed -n 's/.*"reference_iterations_per_second":\([0-9]*\).*/\1/p' <<<"$line")"
        done
    done
done

median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{v[NR] = $1} END {print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }
for bench in "$@"; do
    echo "== $bench (median of $runs)"
    utc=$(median <<<"${rate[$bench,UTC]}")
    for zone in "${zones[@]}"; do
        m=$(median <<<"${rate[$bench,$zone]}")
        r=$(median <<<"${reference[$bench,$zone]}")
        awk -v z="$zone" -v m="$m" -v r="$r" -v u="$utc" 'BEGIN {
            printf "%-20s iterations_per_second=%.0f vs_utc=%.3f reference=%.0f null_vs_reference=%.3f\n", z, m, m / u, r, m / r }'
    done
done
