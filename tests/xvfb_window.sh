#!/usr/bin/env bash
# What only a real X server and window manager show: the title, the fixed size, no minimise or
# maximise, the centring, and that closing during a run ends the program at once with exit 0.
# Usage: xvfb_window.sh PROGRAM
set -uo pipefail
program=$1
for tool in Xvfb icewm xdotool xprop xwininfo; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

work=$(mktemp -d)
cleanup() { kill "${app:-}" "${wm:-}" "${xvfb:-}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
HOME=$work icewm >"$work/wm.log" 2>&1 &
wm=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done

failures=0
check() { # check DESCRIPTION COMMAND...
    if "${@:2}"; then echo "PASS: $1"; else echo "FAIL: $1"; failures=$((failures + 1)); fi
}

start_program() {
    "$program" >"$work/app.log" 2>&1 &
    app=$!
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name "みょるぱベンチ" 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.05
    done
    sleep 0.3 # let the window manager settle its frame
}

start_program
check "the window appears" test -n "$window"
[ -n "$window" ] || exit 1

check "title" sh -c "xprop -id $window _NET_WM_NAME | grep -q '\"みょるぱベンチ\"'"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
check "fixed size 119 x 143" sh -c "echo '$hints' | grep -q 'minimum size: 119 by 143' && echo '$hints' | grep -q 'maximum size: 119 by 143'"
actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
check "closable" sh -c "echo '$actions' | grep -q _NET_WM_ACTION_CLOSE"
check "no minimise or maximise" sh -c "! echo '$actions' | grep -Eq 'MINIMIZE|MAXIMIZE'"

eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print "x=" $4} /Absolute upper-left Y/ {print "y=" $4} /Width/ {print "w=" $2} /Height/ {print "h=" $2}')"
# Centred across; down, the free area ends at the window manager's task bar.
check "centred across the screen" test $((x + w / 2 - 512)) -ge -2 -a $((x + w / 2 - 512)) -le 2
check "centred down the free area" test $((y + h / 2)) -ge 340 -a $((y + h / 2)) -le 390

# START, then close through the window manager during the run.
xdotool mousemove --window "$window" 60 132 click 1
sleep 1.5
check "a run is going" kill -0 "$app"
xdotool windowactivate --sync "$window" key alt+F4
ended=""
for _ in $(seq 20); do
    kill -0 "$app" 2>/dev/null || { ended=yes; break; }
    sleep 0.05
done
check "closing during a run ends the program within a second" test -n "$ended"
wait "$app"
code=$?
app=""
check "with exit code 0" test "$code" -eq 0

echo "$failures failed"
[ "$failures" -eq 0 ]
