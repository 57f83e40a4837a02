#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Screenshots of the window for the README, Ready and Done, under Xvfb with icewm.
# Needs a build (scripts/test.sh or scripts/run.sh) and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/window/myorupa-bench
convert=/usr/bin/convert
[ -x "$program" ] || { echo "build the program first" >&2; exit 1; }

XVFB_SCREEN=640x480x24 source scripts/xvfb-session.sh
"$program" &
app=$!
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "みょるぱベンチ" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.05
done
sleep 0.5

shoot() { # shoot FILE: the window with its frame and a margin of desktop
    eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print "x=" $4} /Absolute upper-left Y/ {print "y=" $4} /Width/ {print "w=" $2} /Height/ {print "h=" $2}')"
    import -window root "$work/root.png"
    "$convert" "$work/root.png" -crop "$((w + 24))x$((h + 48))+$((x - 12))+$((y - 36))" +repage \
        -filter point -resize 200% "$1"
}
shoot docs/window-ready.png
xdotool mousemove --window "$window" 60 132 click 1
sleep 3
shoot docs/window-running.png
sleep 9
shoot docs/window-done.png
echo "wrote docs/window-ready.png, docs/window-running.png, docs/window-done.png"
