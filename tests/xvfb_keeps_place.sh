#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Declined states leave the window where it was: after three full-screen and three maximise
# requests the client area has its own size, within 2 px of its place, and START still starts a
# run. Weston's window manager for XWayland takes no place from a mapped window and puts it back
# 32 px up and left of where it was each time it leaves full screen: there the place is shown,
# not checked. Runs under XVFB_WM (icewm by default).
# Usage: xvfb_keeps_place.sh PROGRAM
set -uo pipefail
program=$1
# shellcheck source=xvfb_common.sh
source "$(dirname "$0")/xvfb_common.sh"
needs wmctrl import

start_program "$program"
echo "under $wm_name"
window_geometry
was_x=$x was_y=$y
settled() {
    window_geometry
    [ "$w $h" = "$client_w $client_h" ] || return 1
    [ "$wm_name" = weston ] && return 0
    local across=$((x - was_x)) down=$((y - was_y))
    [ "${across#-}" -le 2 ] && [ "${down#-}" -le 2 ]
}
where="within 2 px of +$was_x+$was_y"
[ "$wm_name" = weston ] && where="(the place not checked)"
# Each request on its own: fluxbox fills the screen again on a second request.
for state in fullscreen maximized_vert,maximized_horz; do
    for i in 1 2 3; do
        wmctrl -i -r "$window" -b "add,$state"
        sleep 0.3
        check "$state request $i: $client_w x $client_h $where" within 3 settled
        echo "  client ${w}x${h}+${x}+${y}"
    done
done

# Dragged by its title bar, the window belongs where it was left: a declined state after that
# keeps it there. Weston's pointer follows Xvfb's only by its moves, and its place is not checked.
if [ "$wm_name" != weston ]; then
    frame_extents
    window_geometry
    from_x=$x from_y=$y
    grab_x=$((x + client_w / 2)) grab_y=$((y - top / 2))
    xdotool mousemove "$grab_x" "$grab_y" sleep 0.2 mousedown 1 sleep 0.2 \
        mousemove $((grab_x + 50)) $((grab_y + 30)) sleep 0.2 \
        mousemove $((grab_x + 150)) $((grab_y + 80)) sleep 0.2 mouseup 1
    # Window managers differ in where a drag begins: the window has moved well away, and stays.
    dragged() {
        window_geometry
        [ $((x - from_x)) -ge 50 ] && [ $((y - from_y)) -ge 30 ] || return 1
        local seen="$x $y"
        sleep 0.3
        window_geometry
        [ "$x $y" = "$seen" ]
    }
    check "dragged away by its title bar" within 5 dragged
    was_x=$x was_y=$y
    # Longer than the program waits before it takes a move as the user's.
    sleep 2
    wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
    sleep 0.3
    check "maximise request after the drag: $client_w x $client_h within 2 px of +$was_x+$was_y" \
        within 3 settled
    echo "  client ${w}x${h}+${x}+${y}"
fi

check "START still starts a run" start_a_run
finish
