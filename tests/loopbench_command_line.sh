#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# myorupa-loopbench's command line: --help, -h and --version answer on stdout with status 0; each
# wrong argument gives status 2, nothing on stdout and one line on stderr that names it. A form
# taken for a right one would start runs of 9 to 10 s each: it is stopped at 5 s, and fails.
# Usage: loopbench_command_line.sh LOOPBENCH
set -uo pipefail
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
program=$1
name=$(basename "$program")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() { # run ARG...: sets code, out, err
    timeout 5 "$program" "$@" >"$work/out" 2>"$work/err"
    code=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}

for help in --help -h; do
    run "$help"
    check "$help: the usage on stdout, by the program's name, and status 0" \
        test "$code:${out%%$'\n'*}:$err" = "0:usage: $name [--runs N] [--json] [--reference]:"
done
run --version
check "--version: name and version on stdout, and status 0" \
    contains "$code $out" "^0 $name [0-9]+\.[0-9]+\.[0-9]+$"

# Each wrong form, and the words its line must name.
while IFS='|' read -r args named; do
    read -ra words <<<"$args"
    run "${words[@]}"
    check "'$args': status 2, nothing on stdout, one line naming $named" \
        test "$code:$out:$(wc -l <"$work/err")" = "2::1"
    check "'$args': the line begins with the name and names $named" \
        contains "$err" "^$name: .*'$named'"
done <<'EOF_FORMS'
--runs 0|0
--runs -1|-1
--runs abc|abc
--runs 3x|3x
--runs 100001|100001
--runs|--runs
--runs=|
--runs=0|0
--jsn|--jsn
--references|--references
-x|-x
3|3
--runs 2 --json extra|extra
EOF_FORMS
finish
