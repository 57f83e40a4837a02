#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Where the window manager minimises the window anyway (KWin does, whatever the hints say), a
# run minimised and restored goes on, ends with its result, and the button takes clicks again.
# The clock is sped up fourfold by faketime, so a run lasts about 2.5 s. Runs under XVFB_WM.
# Usage: xvfb_minimise.sh PROGRAM
set -uo pipefail
program=$1
# shellcheck source=xvfb_common.sh
source "$(dirname "$0")/xvfb_common.sh"
needs faketime import wmctrl

start_program faketime -f "+0 x4" "$program"
echo "under $wm_name"
check "START starts a run" start_a_run
sleep 0.2
running=$(button)

xdotool windowminimize --sync "$window"
hidden() { xwininfo -id "$window" | grep -q IsUnMapped; }
check "the window manager minimises it" within 2 hidden
sleep 0.5
wmctrl -i -a "$window"
shown() { xwininfo -id "$window" | grep -q IsViewable; }
check "and restores it" within 2 shown
# Restored, the window may show before it is painted again, and its button then differs from the
# run's: wait for the result itself, which restoring must not have begun again.
check "the run ends with one result, counted over the whole run" within 10 shows_run_result
done_state=$(button)
check "the button offers a new run" test "$done_state" != "$ready" -a "$done_state" != "$running"
xdotool mousemove --window "$window" "$start_x" "$start_y" click 1
check "a click starts the next run" wait_for_button = "$running"
finish
