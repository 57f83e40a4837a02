#!/usr/bin/env bash
# Screenshots of the window for the README, Ready and Done, under Xvfb with icewm.
# Needs a build (scripts/test.sh or scripts/run.sh) and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/window/myorupa-bench
convert=/usr/bin/convert
[ -x "$program" ] || { echo "build the program first" >&2; exit 1; }

work=$(mktemp -d)
cleanup() { kill "${app:-}" "${wm:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
HOME=$work icewm >/dev/null 2>&1 &
wm=$!
sleep 1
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
