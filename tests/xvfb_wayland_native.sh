#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Natively on Wayland, under weston on the Xvfb: weston draws no title bar, and Qt 6.4 draws its
# own, which offers maximising whatever the hints say. After its maximise button the program
# runs on at its own size (weston ends a client that keeps its size when maximised), START
# starts a run, and the close button ends the program with exit 0.
# Usage: xvfb_wayland_native.sh PROGRAM
set -uo pipefail
program=$1
export XVFB_WM=weston
# shellcheck source=xvfb_common.sh
source "$(dirname "$0")/xvfb_common.sh"
needs import convert
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    { echo "SKIP: qt6-wayland is missing"; exit 77; }

# Qt's title bar puts 3 px around the window and 30 px above it, its buttons 18 px wide and 5
# apart, the last 8 px from the right.
decorated_w=$((client_w + 6)) decorated_h=$((client_h + 33))
shot() { DISPLAY=$xvfb_display import -window root "$work/screen.png" 2>/dev/null; }
# frame: sets fw, fh, fx, fy of the first thing not black on the screen from the top, its
# pointer left out by size: the window and its title bar.
frame() {
    shot
    read -r fw fh fx fy < <(convert "$work/screen.png" -fill white +opaque black \
        -define connected-components:verbose=true -define connected-components:area-threshold=2000 \
        -connected-components 8 null: | awk '/srgb\(255,255,255\)/ {print $2; exit}' | tr 'x+' '  ')
}
framed() { frame && [ "$fw $fh" = "$decorated_w $decorated_h" ]; }
# click X Y. Weston on X11 follows the pointer by its moves, from wherever it first saw it: from
# the corner, where both stop, the two agree.
click() {
    DISPLAY=$xvfb_display xdotool mousemove 0 0 sleep 0.2 mousemove "$1" "$2" sleep 0.2 click 1
}
button_shot() {
    shot
    convert "$work/screen.png" -crop "${client_w}x$((client_h - button_top))+$((fx + 3))+$((fy + 30 + button_top))" \
        rgb:- | md5sum | cut -d' ' -f1
}

# Qt's Wayland plugin leaves libwayland's objects at exit, some from a library unloaded by then:
# under the sanitizers, leaks are looked for on X11 only.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$wayland_display WAYLAND_DEBUG=client "$program" \
    >"$app_log" 2>&1 &
app=$!
check "the window shows with Qt's title bar, $decorated_w x $decorated_h" within 10 framed
was_x=$fx was_y=$fy
echo "window and title bar ${fw}x${fh}+${fx}+${fy}"

click $((fx + fw - 8 - 18 - 5 - 9)) $((fy + 15))
sleep 1
asked() { grep -q 'xdg_toplevel[@#][0-9]*\.set_maximized()' "$app_log"; }
check "Qt's maximise button asks to maximise" asked
check "after it the program runs on" kill -0 "$app"
no_error() { ! grep -q "error" "$app_log"; }
check "with no protocol error" no_error
# Its size as the program last told weston, and its place on the screen. Not its size on the
# screen: on a busy machine weston at times leaves the maximised window's pixels beside and below
# the window when it comes back, and the frame found then reaches to the screen's edges.
told_own_size() {
    grep -a 'set_window_geometry(' "$app_log" | tail -n 1 |
        grep -q "set_window_geometry(0, 0, $decorated_w, $decorated_h)"
}
back() { frame && [ "$fx $fy" = "$was_x $was_y" ] && told_own_size; }
# A state, not a time: on a busy machine weston and the program take a while to leave it.
check "at its own size and place again" within 10 back
echo "now ${fw}x${fh}+${fx}+${fy} on the screen"
fw=$decorated_w fh=$decorated_h

ready=$(button_shot)
click $((fx + 3 + start_x)) $((fy + 30 + start_y))
changed() { [ "$(button_shot)" != "$ready" ]; }
check "START starts a run" within 10 changed

click $((fx + fw - 8 - 9)) $((fy + 15))
code=""
check "the close button during the run ends the program" ends_within 10
check "with exit code 0" test "$code" = 0
finish
