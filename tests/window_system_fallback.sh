#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Which window system the program comes up on: X where both answer, Wayland where X cannot be
# reached (weston's headless backend is the live compositor) with one line of the program's own
# on stderr that says so; where neither answers the program ends with status 1 and a line or two
# that say so, without aborting; and where one answers that Qt cannot use (a platform plugin it
# cannot find or load), with status 1 and Qt's own reason, which names the plugin.
# Usage: window_system_fallback.sh PROGRAM
set -uo pipefail
program=$1
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
needs weston xdotool xprop
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    { echo "SKIP: qt6-wayland is missing"; exit 77; }

work=$(mktemp -d)
weston_pid=""
app=""
stop() {
    ends "$app" "$weston_pid" "${xvfb_pid:-}"
    rm -rf "$work"
}
trap stop EXIT
export XDG_RUNTIME_DIR=$work
unset QT_QPA_PLATFORM XDG_SESSION_TYPE
app_log=$work/app.log

# An X display nobody serves: the first number from 200 up with no socket, no lock, and no
# abstract socket either, which a root with a /tmp of its own may share with the machine.
stale=200
while [ -e "/tmp/.X11-unix/X$stale" ] || [ -e "/tmp/.X$stale-lock" ] ||
    grep -q "@/tmp/.X11-unix/X$stale\$" /proc/net/unix 2>/dev/null; do
    stale=$((stale + 1))
done

weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
within 10 test -S "$work/wayland-test" ||
    { echo "FAIL: weston did not start"; cat "$work/weston.log"; exit 1; }

# The requests libwayland's debug output tells (xdg_toplevel@15 before 1.23, xdg_toplevel#15 since).
titled() { grep -q 'xdg_toplevel[@#][0-9]*\.set_title("みょるぱベンチ")' "$app_log"; }
# The program's own lines: all but libwayland's, which begin with a time in brackets.
own_lines() { grep -Ev '^\[ *[0-9]+\.[0-9]+\]' "$app_log"; }
# one_own_line REGEX: the program's own lines on stderr are one, of its own, matching REGEX.
one_own_line() {
    own_lines | sed 's/^/  stderr: /'
    [ "$(own_lines | wc -l)" = 1 ] && own_lines | grep -q "^myorupa-bench: .*$1"
}

# on_wayland DESCRIPTION ENV...: so started in a working Wayland session, the window comes up
# natively, titled, and the program runs on.
on_wayland() {
    env "${@:2}" WAYLAND_DISPLAY=wayland-test WAYLAND_DEBUG=client "$program" >"$app_log" 2>&1 &
    app=$!
    check "$1: the window shows on Wayland" within 10 titled
    sleep 0.5
    check "$1: the program runs on" kill -0 "$app"
    kill "$app"
    wait "$app" 2>/dev/null
    app=""
}
on_wayland "DISPLAY=:$stale stale" DISPLAY=:$stale
check "DISPLAY=:$stale stale: one line on stderr, of the program's own, that names the display" \
    one_own_line "DISPLAY=:$stale"

# unusable DESCRIPTION PLUGIN ENV...: the program, so started where a window system answers that
# Qt cannot use, ends at once with status 1 and Qt's own reason, which names the plugin.
unusable() {
    local code
    timeout 20 env "${@:3}" "$program" >"$work/out.log" 2>&1
    code=$?
    echo "  exit $code:"
    sed 's/^/  stderr: /' "$work/out.log"
    check "$1: exit status 1" test "$code" = 1
    check "$1: names the plugin \"$2\"" grep -qF "\"$2\"" "$work/out.log"
    check "$1: does not say that no window system answers" not_none_answers
}
not_none_answers() { ! grep -q "no window system answers" "$work/out.log"; }
unusable "QT_QPA_PLATFORM=bogus, Wayland live" bogus QT_QPA_PLATFORM=bogus DISPLAY=:$stale \
    WAYLAND_DISPLAY=wayland-test

# An X server that asks for a cookie, and a wrong one; never reset, or a client that comes just
# as the last one leaves finds no server.
xvfb_pid=""
if command -v Xvfb >/dev/null && command -v xauth >/dev/null; then
    xauth -f "$work/cookie" add :0 . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" 2>/dev/null
    exec 3>"$work/display"
    Xvfb -displayfd 3 -auth "$work/cookie" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    within 20 test -s "$work/display"
    echo "not a cookie" >"$work/wrong"
    on_wayland "XAUTHORITY wrong" DISPLAY=":$(cat "$work/display")" XAUTHORITY="$work/wrong"

    # The right cookie: X and Wayland both answer, and the window comes up on X.
    live=":$(cat "$work/display")"
    xauth -q -f "$work/right" add "$live" . "$(xauth -f "$work/cookie" list | awk '{print $3; exit}')"
    # The server answers that cookie before the program is started, however long a busy machine
    # takes; where it does not, its log says why.
    x_answers() { DISPLAY=$live XAUTHORITY=$work/right xprop -root >/dev/null 2>&1; }
    check "X and Wayland both live: the X server answers on $live" within 30 x_answers
    x_answers || sed 's/^/  Xvfb: /' "$work/xvfb.log"
    DISPLAY=$live XAUTHORITY=$work/right WAYLAND_DISPLAY=wayland-test WAYLAND_DEBUG=client \
        "$program" >"$app_log" 2>&1 &
    app=$!
    on_x() {
        local id
        for id in $(DISPLAY=$live XAUTHORITY=$work/right xdotool search --onlyvisible --name "みょるぱベンチ" 2>/dev/null); do
            DISPLAY=$live XAUTHORITY=$work/right xprop -id "$id" WM_CLASS | grep -q '"myorupa' && return 0
        done
        return 1
    }
    check "X and Wayland both live: the window shows on X" within 30 on_x
    check "X and Wayland both live: not on Wayland" eval '! titled'
    kill "$app"
    wait "$app" 2>/dev/null
    app=""

    unusable "QT_QPA_PLATFORM=bogus, X live" bogus QT_QPA_PLATFORM=bogus DISPLAY="$live" \
        XAUTHORITY="$work/right"
    # A library that Qt's xcb plugin needs and the program itself does not, unloadable: as where
    # a package is missing.
    needed() { ldd "$1" | awk '$2 == "=>" { print $1 }' | sort -u; }
    plugin=$(compgen -G "/usr/lib/*/qt6/plugins/platforms/libqxcb.so" | head -1)
    library=$(comm -23 <(needed "$plugin") <(needed "$program") | head -1)
    if [ -n "$library" ]; then
        mkdir "$work/broken"
        : >"$work/broken/$library"
        unusable "$library unloadable, X live" xcb QT_QPA_PLATFORM=xcb DISPLAY="$live" \
            XAUTHORITY="$work/right" LD_LIBRARY_PATH="$work/broken"
    fi
    kill "$xvfb_pid"
fi

# failed_start DESCRIPTION ENV...: the program, so started, ends at once with status 1 and at
# most two lines that name the window system, with no abort.
failed_start() {
    local code
    env "${@:2}" "$program" >"$work/out.log" 2>&1
    code=$?
    echo "  exit $code: $(cat "$work/out.log")"
    check "$1: exit status 1" test "$code" = 1
    check "$1: at most two lines" test "$(wc -l <"$work/out.log")" -le 2
    check "$1: says no window system answers" grep -q "no window system answers" "$work/out.log"
}
failed_start "no display at all" -u DISPLAY -u WAYLAND_DISPLAY
failed_start "stale DISPLAY, no compositor" DISPLAY=:$stale WAYLAND_DISPLAY=wayland-none

finish
