# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Sourced by the Xvfb tests: a private X server with a window manager (XVFB_WM, icewm by
# default; see xvfb-session.sh), and helpers to start the program and check things.
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=checks.sh
source "$here/checks.sh"
needs Xvfb "${XVFB_WM:-icewm}" xdotool xprop xwininfo
[[ ${XVFB_WM:-} =~ ^(mutter|kwin_x11)$ ]] && needs dbus-run-session
# shellcheck source=xvfb-session.sh
source "$here/xvfb-session.sh"
app_log=$work/app.log

# Before the program: its clocks four times as fast, by libfaketime preloaded. The faketime
# wrapper would stand between the program and a signal, and, killed, leaves a semaphore named
# by its process id behind, on which a later wrapper given the same id fails.
# shellcheck disable=SC2034 # for the tests
sped_up=(env "LD_PRELOAD=$(compgen -G "/usr/lib/*/faketime/libfaketime.so.1" | head -1)"
    "FAKETIME=+0 x4")

start_program() { # start_program COMMAND...: sets app and window
    "$@" >"$app_log" 2>&1 &
    app=$!
    wait_for_window || { echo "FAIL: the window never appeared"; cat "$app_log"; exit 1; }
    sleep 0.3 # let the window manager settle its frame
}

# shellcheck disable=SC2034 # code is for the tests
program_ended() { # program_ended: the program has exited; sets code
    kill -0 "$app" 2>/dev/null && return 1
    wait "$app"
    code=$?
    app=""
}

ends_within() { within "$1" program_ended; } # ends_within SECONDS: sets code

# What the button shows, as a hash of its pixels; keep the pointer put, or hover changes it.
button() {
    import -window "$window" -crop "${client_w}x$((client_h - button_top))+0+$button_top" rgb:- \
        2>/dev/null | md5sum | cut -d' ' -f1
}

# wait_for_button TEST HASH: polls up to five seconds for the button to be (=) or stop being
# (!=) the picture HASH.
wait_for_button() {
    for _ in $(seq 50); do
        test "$(button)" "$1" "$2" && return 0
        sleep 0.1
    done
    return 1
}

# shellcheck disable=SC2034 # ready is for the tests
start_a_run() { # start_a_run: clicks START, the pointer kept on it; sets ready, the button before
    xdotool mousemove --window "$window" "$start_x" "$start_y"
    sleep 0.3
    ready=$(button)
    xdotool click 1
    wait_for_button != "$ready"
}

# count_left PICTURE: where the white count text begins, from the left, in the label's lower
# rows of a picture of the window (no white in the frames there); 999 where there is none. A
# longer count begins further left.
count_left() {
    convert "$1" -crop "${client_w}x8+0+$((picture_h + 7))" txt:- 2>/dev/null |
        awk -F'[,:]' '/#FFFFFF/ { if (min == "" || $1 < min) min = $1 } END { print (min == "" ? 999 : min) }'
}

# shows_run_result: the window shows the result of a whole sped-up run. Such a run eats
# thousands; a result of one digit begins at 33 or later, as where the count began again.
shows_run_result() {
    import -window "$window" "$work/result.png" 2>/dev/null &&
        [ "$(count_left "$work/result.png")" -lt 30 ]
}
