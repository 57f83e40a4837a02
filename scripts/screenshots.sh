#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Screenshots of the window for the README, Ready, Running and Done, under Xvfb with icewm
# (or XVFB_WM).
# Needs a build (scripts/test.sh or scripts/run.sh) and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/window/myorupa-bench
convert=/usr/bin/convert
[ -x "$program" ] || { echo "build the program first" >&2; exit 1; }

# shellcheck source=../tests/xvfb-session.sh
XVFB_SCREEN=640x480x24 source tests/xvfb-session.sh
"$program" &
app=$!
wait_for_window || { echo "the window never appeared" >&2; exit 1; }
sleep 0.5

shoot() { # shoot FILE: the window with its frame and a margin of desktop
    window_geometry
    frame_extents
    import -window root "$work/root.png"
    "$convert" "$work/root.png" \
        -crop "$((w + left + right + 24))x$((h + top + bottom + 24))+$((x - left - 12))+$((y - top - 12))" \
        +repage -filter point -resize 200% "$1"
}
shoot docs/window-ready.png
xdotool mousemove --window "$window" "$start_x" "$start_y" click 1
sleep 3
shoot docs/window-running.png
sleep 9
shoot docs/window-done.png
echo "wrote docs/window-ready.png, docs/window-running.png, docs/window-done.png"
