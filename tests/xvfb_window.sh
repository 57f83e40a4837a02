#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# What only a real X server and window manager show: the title, the fixed size and the hints
# that offer moving and closing only, that the window keeps its size when the window manager
# resizes, maximises or fills the screen anyway, the centring, and that closing during a run
# ends the program at once with exit 0. Runs under XVFB_WM (icewm by default).
# Usage: xvfb_window.sh PROGRAM
set -uo pipefail
program=$1
# shellcheck source=xvfb_common.sh
source "$(dirname "$0")/xvfb_common.sh"
needs wmctrl import

start_program "$program"
echo "under $wm_name"

check "title" contains "$(xprop -id "$window" _NET_WM_NAME)" '"みょるぱベンチ"'
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
fixed() {
    contains "$hints" "minimum size: $client_w by $client_h" &&
        contains "$hints" "maximum size: $client_w by $client_h"
}
check "fixed size $client_w x $client_h" fixed
# Functions move and close; decorations border, title and menu.
motif=$(xprop -id "$window" _MOTIF_WM_HINTS)
check "hints offer moving and closing only ($motif)" test "${motif#*= }" = "0x3, 0x24, 0x1a, 0x0, 0x0"
# The window manager tells its actions once it has managed the window: on a busy machine later.
movable_closable() {
    actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
    contains "$actions" _NET_WM_ACTION_MOVE && contains "$actions" _NET_WM_ACTION_CLOSE
}
check "movable and closable" within 3 movable_closable
# KWin offers minimising whatever the hints say: its policy, which the program leaves alone.
declined='RESIZE|MINIMIZE|MAXIMIZE'
[ "$wm_name" = kwin_x11 ] && declined='RESIZE|MAXIMIZE'
offers_none() { ! contains "$actions" "$declined"; }
check "not offered: ${declined//|/, }" offers_none

# The whole window, frame and title bar too, is centred on the free area (the task bar is not
# part of it); the client area where the window manager does not tell its frame. A window
# manager that tells it only after framing the window sees the window move there once.
free_area
centred() {
    window_geometry
    frame_extents
    local across=$((2 * (x - left) + w + left + right - 2 * ax - aw))
    local down=$((2 * (y - top) + h + top + bottom - 2 * ay - ah))
    [ "${across#-}" -le 1 ] && [ "${down#-}" -le 1 ]
}
check "centred on the free area" within 3 centred
echo "client ${w}x${h}+${x}+${y}, frame extents $left $right $top $bottom, free area ${aw}x${ah}+${ax}+${ay}"

# keeps_size COMMAND...: after the command the client area has its size again, where it was.
keeps_size() {
    local was_x=$x was_y=$y
    "$@"
    sleep 0.5
    for _ in $(seq 30); do
        window_geometry
        [ "$w $h $x $y" = "$client_w $client_h $was_x $was_y" ] && return 0
        sleep 0.1
    done
    echo "  now ${w}x${h}+${x}+${y}, was at +${was_x}+${was_y}"
    return 1
}
check "keeps its size when resized on request" keeps_size xdotool windowsize "$window" 300 300
check "keeps its size when maximised" keeps_size wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
check "keeps its size when made full screen" keeps_size wmctrl -i -r "$window" -b add,fullscreen

# START, then close through the window manager during the run.
check "a run is going" start_a_run
sleep 1
wmctrl -i -c "$window"
code=""
check "closing during a run ends the program within a second" ends_within 1
check "with exit code 0" test "$code" = 0
finish
