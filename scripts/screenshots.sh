#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Screenshots of the window for the README, Ready, Running and Done, under Xvfb with icewm
# (or XVFB_WM); with "windows", the Windows build's result under wine instead.
# Needs a build (scripts/test.sh or scripts/run.sh; scripts/build-windows.sh and wine for
# "windows") and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/window/myorupa-bench
windows_program=out/windows/myorupa-bench.exe
convert=/usr/bin/convert
if [ "${1:-}" = windows ]; then
    [ -e "$windows_program" ] || { echo "build the Windows program first" >&2; exit 1; }
else
    [ -x "$program" ] || { echo "build the program first" >&2; exit 1; }
fi

# shellcheck source=../tests/xvfb-session.sh
XVFB_SCREEN=640x480x24 source tests/xvfb-session.sh
shoot() { # shoot FILE: the window with its frame and a margin of desktop
    window_geometry
    frame_extents
    import -window root "$work/root.png"
    "$convert" "$work/root.png" \
        -crop "$((w + left + right + 24))x$((h + top + bottom + 24))+$((x - left - 12))+$((y - top - 12))" \
        +repage -filter point -resize 200% "$1"
}

if [ "${1:-}" = windows ]; then
    export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wineboot -i >/dev/null 2>&1
    # As on Windows 11, with its own style.
    wine winecfg -v win11
    wineserver -w
    wine "$windows_program" &
    app=$!
    wait_for_window || { echo "the window never appeared" >&2; exit 1; }
    sleep 1
    xdotool mousemove --window "$window" 60 132 click 1
    sleep 12
    shoot docs/window-windows.png
    wineserver -k
    wait "$app" 2>/dev/null || true
    app=""
    echo "wrote docs/window-windows.png"
    exit 0
fi

"$program" &
app=$!
wait_for_window || { echo "the window never appeared" >&2; exit 1; }
sleep 0.5
shoot docs/window-ready.png
xdotool mousemove --window "$window" "$start_x" "$start_y" click 1
sleep 3
shoot docs/window-running.png
sleep 9
shoot docs/window-done.png
echo "wrote docs/window-ready.png, docs/window-running.png, docs/window-done.png"

# The label over every frame: a five-digit result and the longest, on ordinary displays, and the
# longest on displays of twice the pixel density.
sheet=build/tests/label_sheet
[ -x "$sheet" ] || { echo "build the tests first for docs/label-over-frames.png" >&2; exit 1; }
QT_QPA_PLATFORM=offscreen "$sheet" "$work/five.png" "19281杯食べた。"
QT_QPA_PLATFORM=offscreen "$sheet" "$work/seven.png" "8888888杯食べた。"
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 "$sheet" "$work/seven2x.png" "8888888杯食べた。"
"$convert" "$work/five.png" "$work/seven.png" "$work/seven2x.png" -background "#f3f1ee" \
    -gravity north -splice 0x8 -append -chop 0x8 +repage docs/label-over-frames.png
echo "wrote docs/label-over-frames.png"
