# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Sourced: starts a private Xvfb with a window manager for this shell, XVFB_WM: icewm (the
# default), fluxbox, openbox, mutter (--x11) or kwin_x11, these two in a session bus of their
# own; or weston, its X11 backend on the Xvfb with XWayland and weston's window manager for it,
# and DISPLAY then XWayland's. Stops them, and the program in $app, on exit. Sets DISPLAY,
# XDG_RUNTIME_DIR, wm_name, xvfb_display (the Xvfb's own), wayland_display (weston's socket, or
# empty) and work (a temporary folder, removed on exit), and offers the helpers below.
wm_name=${XVFB_WM:-icewm}
wayland_display=""
# The window's measures, in pixels at scale 1: its client area, the picture above the label,
# the top of the button, and a point on the button to click.
# shellcheck disable=SC2034
client_w=119 client_h=143 picture_h=104 button_top=120 start_x=60 start_y=132
work=$(mktemp -d)
xvfb_session_stop() {
    ends "${app:-}" "${wm:+-$wm}" "${xvfb:-}"
    rm -rf "$work"
}
trap xvfb_session_stop EXIT

xvfb_session_fail() { # xvfb_session_fail MESSAGE LOG...: ends the script, the logs shown
    echo "$1"
    shift
    cat "$@"
    exit 1
}

# Our own X server on a free display. -noreset: otherwise it starts afresh whenever its last
# client leaves (as the probe below does), and on a busy machine refuses the next one meanwhile.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
    >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
# Waits of up to 20 s each: a busy machine starts these slowly.
for _ in $(seq 400); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || xvfb_session_fail "Xvfb gave no display number after 20 s:" "$work/xvfb.log"
DISPLAY=":$(cat "$work/display")"
export DISPLAY
# shellcheck disable=SC2034
xvfb_display=$DISPLAY
for _ in $(seq 400); do xprop -root >/dev/null 2>&1 && break; sleep 0.05; done
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$work

# Each window manager with its defaults, in a home of its own; fluxbox would otherwise set a
# wallpaper and complain in a window when it cannot.
mkdir -p "$work/.fluxbox"
echo "background: unset" >"$work/.fluxbox/overlay"
case $wm_name in
mutter) wm_command=(dbus-run-session -- mutter --x11) ;;
kwin_x11) wm_command=(dbus-run-session -- kwin_x11) ;;
weston)
    read -r width height < <(echo "${XVFB_SCREEN:-1024x768x24}" | awk -Fx '{print $1, $2}')
    wayland_display=wayland-xvfb
    # A black desktop and no panel: a window is then all that is not black on the screen. No
    # animations: a screenshot shows a window at its size, never on its way there.
    printf '[shell]\nbackground-color=0xff000000\npanel-position=none\nanimation=none\nclose-animation=none\nstartup-animation=none\nfocus-animation=none\n' \
        >"$work/weston.ini"
    wm_command=(weston --backend=x11-backend.so --xwayland "--socket=$wayland_display"
        "--config=$work/weston.ini" "--width=$width" "--height=$height" --idle-time=0)
    ;;
*) wm_command=("$wm_name") ;;
esac
# In a process group of its own, stopped as one: dbus-run-session leaves its bus behind otherwise.
HOME=$work LANG=C.UTF-8 setsid "${wm_command[@]}" >"$work/wm.log" 2>&1 &
wm=$!
if [ "$wm_name" = weston ]; then
    xwayland=""
    for _ in $(seq 400); do
        xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/wm.log")
        [ -n "$xwayland" ] && break
        sleep 0.05
    done
    [ -n "$xwayland" ] || xvfb_session_fail "weston started no XWayland after 20 s:" "$work/wm.log"
    DISPLAY=$xwayland
fi
# Ready once it manages windows; where it tells the free area (fluxbox takes a second), once
# it has. KWin and weston alone tell none.
wm_ready=""
for _ in $(seq 400); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window &&
        { [[ $wm_name =~ ^(kwin_x11|weston)$ ]] || xprop -root _NET_WORKAREA 2>/dev/null | grep -q =; }; then
        wm_ready=yes
        break
    fi
    sleep 0.05
done
if [ -z "$wm_ready" ]; then
    kill -0 "$xvfb" 2>/dev/null || echo "Xvfb on $DISPLAY has ended:"
    xvfb_session_fail "$wm_name is not ready after 20 s:" "$work/wm.log" "$work/xvfb.log"
fi

# wait_for_window: sets window to the program's, once it shows: at most a minute, as long as wine
# can take to start on a busy machine. By its class as well as its title: mutter's frame windows
# carry the title of the window they frame.
wait_for_window() {
    local deadline=$((SECONDS + 60))
    window=""
    while [ "$SECONDS" -lt "$deadline" ]; do
        for window in $(xdotool search --onlyvisible --name "みょるぱベンチ" 2>/dev/null); do
            xprop -id "$window" WM_CLASS 2>/dev/null | grep -q '"myorupa' && return 0
        done
        window=""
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

# shellcheck disable=SC2034
free_area() { # free_area: sets ax, ay, aw, ah of the screen's free area; all of it where not told
    local area
    area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
    if [ -n "$area" ]; then
        read -r ax ay aw ah _ <<<"$area"
    else
        ax=0 ay=0
        read -r aw ah < <(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
    fi
}
