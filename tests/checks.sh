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

within() { # within SECONDS COMMAND...: the command succeeds by then, tried every 0.05 s
    local tries=$(($1 * 20))
    for _ in $(seq "$tries"); do
        "${@:2}" && return 0
        sleep 0.05
    done
    return 1
}

# ends TARGET...: each process ends, asked with SIGTERM and after five seconds made to with
# SIGKILL (fluxbox 1.3.7 now and then ignores SIGTERM); -PID is a whole process group, and an
# empty TARGET none. Then the shell reaps its own.
ends() {
    local target left targets=() pids=()
    for target; do [ -n "$target" ] && targets+=("$target") && pids+=("${target#-}"); done
    [ ${#targets[@]} -eq 0 ] && return 0
    kill -- "${targets[@]}" 2>/dev/null
    for _ in $(seq 100); do
        left=""
        for target in "${targets[@]}"; do kill -0 -- "$target" 2>/dev/null && left=yes; done
        [ -z "$left" ] && break
        sleep 0.05
    done
    [ -z "$left" ] || kill -KILL -- "${targets[@]}" 2>/dev/null
    wait "${pids[@]}" 2>/dev/null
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
