#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# A run lasts between 9 and 10 s of real time whatever the wall clock does: myorupa-loopbench's
# null-view run with its wall clock stepped by libfaketime about 3 s in (25 s forward, past the
# target second; 5 s forward, short of it; 8 s back), the monotonic clocks left alone. Without
# the bound these runs last about 44, 5 and 18 s. Three runs side by side, about 10 s in all.
# Usage: loopbench_clock_steps.sh LOOPBENCH
set -uo pipefail
here=$(dirname "$0")
# shellcheck source=checks.sh
source "$here/checks.sh"
needs python3
library=$(compgen -G "/usr/lib/*/faketime/libfaketime.so.1" | head -1)
[ -n "$library" ] || { echo "SKIP: libfaketime is missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

steps=(+25 +5 -8)
for step in "${steps[@]}"; do
    echo "+0" >"$work/$step.rc"
    # The file is read again once a second.
    LD_PRELOAD=$library FAKETIME_TIMESTAMP_FILE=$work/$step.rc FAKETIME_CACHE_DURATION=1 \
        FAKETIME_DONT_FAKE_MONOTONIC=1 "$1" --runs 1 --json >"$work/$step.json" &
done
sleep 3
for step in "${steps[@]}"; do echo "$step" >"$work/$step.rc"; done
wait

for step in "${steps[@]}"; do
    seconds=$(python3 -c 'import json, sys; print(json.loads(open(sys.argv[1]).readline())["seconds"])' \
        "$work/$step.json" 2>/dev/null)
    # The coarse clocks the run reads may lag the precise one by a tick; a busy machine may hold
    # the end up a little.
    check "stepped ${step} s: the run lasted ${seconds:-?} s" \
        python3 -c 'import sys; sys.exit(not 8.99 <= float(sys.argv[1]) < 13)' "${seconds:-0}"
done
finish
