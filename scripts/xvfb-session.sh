# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Sourced: starts a private Xvfb with the icewm window manager for this shell and stops both
# on exit. Sets DISPLAY, XDG_RUNTIME_DIR and work (a temporary folder, removed on exit).
work=$(mktemp -d)
xvfb_session_stop() {
    kill ${app:-} ${wm:-} ${xvfb:-} 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap xvfb_session_stop EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 ${XVFB_SCREEN:-1024x768x24} -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$work
HOME=$work icewm >"$work/wm.log" 2>&1 &
wm=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
