# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Sourced by the Xvfb tests: a private X server with a light window manager (XVFB_WM, icewm by
# default), and helpers to start the program and check things.
for tool in Xvfb "${XVFB_WM:-icewm}" xdotool xprop xwininfo; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

# shellcheck source=../scripts/xvfb-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/xvfb-session.sh"

failures=0
check() { # check DESCRIPTION COMMAND...
    if "${@:2}"; then echo "PASS: $1"; else echo "FAIL: $1"; failures=$((failures + 1)); fi
}

start_program() { # start_program COMMAND...: sets app and window
    "$@" >"$work/app.log" 2>&1 &
    app=$!
    wait_for_window || { echo "FAIL: the window never appeared"; exit 1; }
    sleep 0.3 # let the window manager settle its frame
}

within() { # within SECONDS COMMAND...: the command succeeds by then, tried every 0.05 s
    local tries=$(($1 * 20))
    for _ in $(seq "$tries"); do
        "${@:2}" && return 0
        sleep 0.05
    done
    return 1
}

# shellcheck disable=SC2034 # code is for the tests
program_ended() { # program_ended: the program has exited; sets code
    kill -0 "$app" 2>/dev/null && return 1
    wait "$app"
    code=$?
    app=""
}

ends_within() { within "$1" program_ended; } # ends_within SECONDS: sets code

finish() {
    echo "$failures failed"
    if [ "$failures" -ne 0 ]; then
        echo "--- the program's output:"
        cat "$work/app.log"
    fi
    [ "$failures" -eq 0 ]
}
