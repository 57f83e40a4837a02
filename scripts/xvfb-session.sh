# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Sourced: starts a private Xvfb with a light window manager for this shell, XVFB_WM (icewm by
# default, fluxbox or openbox), and stops both, and the program in $app, on exit. Sets DISPLAY,
# XDG_RUNTIME_DIR and work (a temporary folder, removed on exit), and offers the helpers below.
wm_name=${XVFB_WM:-icewm}
work=$(mktemp -d)
xvfb_session_stop() {
    local pid
    for pid in ${app:-} ${wm:-} ${xvfb:-}; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap xvfb_session_stop EXIT

# Our own X server on a free display. -noreset: otherwise it starts afresh whenever its last
# client leaves (as the probe below does), and on a busy machine refuses the next one meanwhile.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
    >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
# Waits of up to 20 s each: a busy machine starts these slowly.
for _ in $(seq 400); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=":$(cat "$work/display")"
export DISPLAY
for _ in $(seq 400); do xprop -root >/dev/null 2>&1 && break; sleep 0.05; done
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$work

# Each window manager with its defaults, in a home of its own; fluxbox would otherwise set a
# wallpaper and complain in a window when it cannot.
mkdir -p "$work/.fluxbox"
echo "background: unset" >"$work/.fluxbox/overlay"
HOME=$work LANG=C.UTF-8 "$wm_name" >"$work/wm.log" 2>&1 &
wm=$!
# Ready once it manages windows and has told the free area (fluxbox takes a second).
wm_ready=""
for _ in $(seq 400); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window &&
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q =; then
        wm_ready=yes
        break
    fi
    sleep 0.05
done
if [ -z "$wm_ready" ]; then
    echo "$wm_name is not ready after 20 s:"
    cat "$work/wm.log"
    kill -0 "$xvfb" 2>/dev/null || echo "Xvfb on $DISPLAY has ended:"
    cat "$work/xvfb.log"
    exit 1
fi

wait_for_window() { # wait_for_window: sets window to the program's, once it shows (10 s at most)
    window=""
    for _ in $(seq 200); do
        window=$(xdotool search --onlyvisible --name "みょるぱベンチ" 2>/dev/null | head -1)
        [ -n "$window" ] && return 0
        sleep 0.05
    done
    return 1
}

# The helpers below set variables for the scripts that source this one.
# shellcheck disable=SC2034
window_geometry() { # window_geometry: sets x, y, w, h of the window's client area on the screen
    read -r x y w h < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4}
        /Absolute upper-left Y/ {y = $4} /Width/ {w = $2} /Height/ {h = $2} END {print x, y, w, h}')
}

# shellcheck disable=SC2034
frame_extents() { # frame_extents: sets left, right, top, bottom of the frame; 0 where not told
    read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
        awk -F' = ' 'NF == 2 {gsub(",", "", $2); v = $2} END {print (v == "" ? "0 0 0 0" : v)}')
}
