# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Sourced by the tests written in shell: named checks, counted, and the count at the end.
needs() { # needs TOOL...: skips the test where one is missing
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
    done
}

passes=0 failures=0
check() { # check DESCRIPTION COMMAND...
    if "${@:2}"; then
        echo "PASS: $1"
        passes=$((passes + 1))
    else
        echo "FAIL: $1"
        failures=$((failures + 1))
    fi
}

contains() { # contains TEXT REGEX: some line of TEXT matches
    grep -Eq -- "$2" <<<"$1"
}

finish() { # finish: the count; where some failed, the program's output too, from $app_log
    echo "$passes passed, $failures failed"
    if [ "$failures" -ne 0 ] && [ -s "${app_log:-}" ]; then
        echo "--- the program's output:"
        cat "$app_log"
    fi
    [ "$failures" -eq 0 ]
}
