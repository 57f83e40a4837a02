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

# Starts our own X server and waits until it answers, up to 20 s: a busy machine starts it
# slowly. The display is picked at random rather than by -displayfd, whose choice tests started
# side by side could share; a display in use is refused through its lock file, and then
# another is tried.
start_xvfb() {
    for _ in $(seq 10); do
        DISPLAY=":$((100 + RANDOM % 900))"
        export DISPLAY
        xprop -root >/dev/null 2>&1 && continue # someone else's
        # -noreset: otherwise the server starts afresh whenever its last client leaves (as the
        # probe below does), and refuses the next one meanwhile.
        Xvfb "$DISPLAY" -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
            >"$work/xvfb.log" 2>&1 &
        xvfb=$!
        for _ in $(seq 400); do
            kill -0 "$xvfb" 2>/dev/null || break
            if xprop -root >/dev/null 2>&1; then
                # Ours, unless it is about to give way to another on the same display.
                sleep 0.1
                kill -0 "$xvfb" 2>/dev/null && return 0
                break
            fi
            sleep 0.05
        done
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    done
    echo "Xvfb did not start (last tried $DISPLAY):"
    cat "$work/xvfb.log"
    exit 1
}
start_xvfb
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
