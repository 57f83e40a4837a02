#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# What only a real X server and window manager show: the title, the fixed size, no minimise or
# maximise, the centring, and that closing during a run ends the program at once with exit 0.
# Usage: xvfb_window.sh PROGRAM
set -uo pipefail
program=$1
# shellcheck source=xvfb_common.sh
source "$(dirname "$0")/xvfb_common.sh"

start_program "$program"

check "title" sh -c "xprop -id $window _NET_WM_NAME | grep -q '\"みょるぱベンチ\"'"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
check "fixed size 119 x 143" sh -c "echo '$hints' | grep -q 'minimum size: 119 by 143' && echo '$hints' | grep -q 'maximum size: 119 by 143'"
actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
check "closable" sh -c "echo '$actions' | grep -q _NET_WM_ACTION_CLOSE"
check "no minimise or maximise" sh -c "! echo '$actions' | grep -Eq 'MINIMIZE|MAXIMIZE'"

window_geometry
# Centred across; down, the free area ends at the window manager's task bar.
check "centred across the screen" test $((x + w / 2 - 512)) -ge -2 -a $((x + w / 2 - 512)) -le 2
check "centred down the free area" test $((y + h / 2)) -ge 340 -a $((y + h / 2)) -le 390

# START, then close through the window manager during the run.
xdotool mousemove --window "$window" 60 132 click 1
sleep 1.5
check "a run is going" kill -0 "$app"
xdotool windowactivate --sync "$window" key alt+F4
code=""
check "closing during a run ends the program within a second" ends_within 1
check "with exit code 0" test "$code" = 0
finish
