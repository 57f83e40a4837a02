#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# The Windows program under wine on Xvfb, driven as a user would, its clock sped up fourfold by
# faketime (which reaches through wine to the clock Windows reads): the window Windows makes of
# its flags, the ready texts, a run to its result with the result whole, the button's texts,
# and closing during a run. Uses WINEPREFIX when set, otherwise a fresh prefix of its own.
# Usage: wine_program.sh PROGRAM.exe
set -uo pipefail
program=$1
# shellcheck source=xvfb_common.sh
source "$(dirname "$0")/xvfb_common.sh"
for tool in wine wineboot faketime import; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${WINEPREFIX:-}" ]; then
    export WINEPREFIX=$work/wine
    wineboot -i >/dev/null 2>&1
fi

# The button's pixels as a hash; the pointer stays put so hover never changes it.
button() { import -window "$window" -crop 119x23+0+120 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
# The columns of the white text in the label's lower rows (the pictures have no white there):
# "first last", or "999 -1" for none.
label_ink() {
    import -window "$window" -crop 119x8+0+111 txt:- 2>/dev/null | awk -F'[,:]' '
        /#FFFFFF/ { if (min == "" || $1 < min) min = $1; if ($1 > max) max = $1 }
        END { print (min == "" ? "999 -1" : min " " max) }'
}
wait_for_button() { # wait_for_button TEST HASH: up to 10 s for the button to be (=) or not (!=) HASH
    for _ in $(seq 100); do
        test "$(button)" "$1" "$2" && return 0
        sleep 0.1
    done
    return 1
}

# Through start /wait, which hands back the exit code Windows gives: on a busy machine wine now and
# then ends an exiting program's process with SIGKILL, after its exit code is set.
start_program faketime -f "+0 x4" wine start /wait /unix "$program"
xdotool mousemove --window "$window" 60 132
sleep 0.5

check "title" sh -c "xprop -id $window _NET_WM_NAME | grep -q '\"みょるぱベンチ\"'"
window_geometry
check "client area 119 x 143 (is ${w} x ${h})" test "$w" = 119 -a "$h" = 143
# wine gives the window manager what the window's Windows styles allow: no sizing border, no
# minimise or maximise box.
motif=$(xprop -id "$window" _MOTIF_WM_HINTS)
check "Windows offers moving and closing only ($motif)" test "${motif#*= }" = "0x3, 0x24, 0x1a, 0x0, 0x0"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
check "fixed size" sh -c "echo '$hints' | grep -q 'minimum size: 119 by 143' && echo '$hints' | grep -q 'maximum size: 119 by 143'"
read -r screen_w screen_h < <(xwininfo -root | awk '/Width/ {w = $2} /Height/ {h = $2} END {print w, h}')
check "centred across the screen" test $((2 * x + w - screen_w)) -ge -2 -a $((2 * x + w - screen_w)) -le 2
check "centred up and down, within the title and a panel" test $((2 * y + h - screen_h)) -ge -80 -a $((2 * y + h - screen_h)) -le 40

ready=$(button)
read -r first last < <(label_ink)
check "ready: the label's text is seen, right-aligned ($first to $last)" test "$first" -le 30 -a "$last" -ge 110

xdotool click 1
check "START starts a run" wait_for_button != "$ready"
sleep 0.3
running=$(button)
check "the count is shown during the run" test "$(label_ink)" != "999 -1"
check "the run ends" wait_for_button != "$running"
sleep 0.3
done_state=$(button)
read -r first last < <(label_ink)
check "the button offers a new run" test "$done_state" != "$ready" -a "$done_state" != "$running"
# Ink in the first column is a glyph cut by the label's edge; the ink of "。" ends near 106.
check "the result is whole and longer than a count ($first to $last)" \
    test "$first" -ge 1 -a "$first" -lt 60 -a "$last" -ge 100
check "the program is alive" kill -0 "$app"

xdotool click 1
check "RETRY? starts a run" wait_for_button = "$running"
# WM_CLOSE from the window manager's close, in the middle of the run.
ends_with_0() { ends_within 3 && test "$code" = 0; }
code=""
xdotool windowactivate --sync "$window" key alt+F4
check "closing during the run ends the program with exit code 0" ends_with_0
finish
