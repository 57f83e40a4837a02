#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# What a screen reader is told: the window, the picture, the label and the button with their
# roles and names, read through AT-SPI from a private D-Bus session and accessibility bus.
# Usage: xvfb_accessibility.sh PROGRAM
set -uo pipefail
program=$1

for tool in dbus-run-session dbus-update-activation-environment; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is missing"; exit 77; }
# pyatspi comes as a Debian package, for the system's own python3.
python=""
for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c "import pyatspi" 2>/dev/null; then python=$candidate; break; fi
done
[ -n "$python" ] || { echo "SKIP: python3-pyatspi is missing"; exit 77; }

if [ -z "${MYORUPA_PRIVATE_BUS:-}" ]; then
    MYORUPA_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

source "$(dirname "$0")/xvfb_common.sh"
# The accessibility bus is started on demand by the session bus: it needs the display.
dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_program "$program"

# Every node under the window, one "role<TAB>name" line each, the window first. The roles
# checked are named here by their constant: at-spi2-core 2.56 calls a push button "button".
tree=""
for _ in $(seq 50); do
    tree=$("$python" - <<'EOF'
import sys
import pyatspi

ROLES = {int(pyatspi.ROLE_FRAME): "frame", int(pyatspi.ROLE_IMAGE): "image",
         int(pyatspi.ROLE_LABEL): "label", int(pyatspi.ROLE_PUSH_BUTTON): "push button"}

def walk(node):
    print(f"{ROLES.get(int(node.getRole()), node.getRoleName())}\t{node.name}")
    for child in node:
        if child is not None:
            walk(child)

for app in pyatspi.Registry.getDesktop(0):
    for window in app or []:
        if window is not None and window.name == "みょるぱベンチ":
            walk(window)
            sys.exit(0)
sys.exit(1)
EOF
) && break
    sleep 0.1
done
echo "$tree"

has() { grep -qxF "$1" <<<"$tree"; }
tab=$'\t'
check "the window is a frame named by its title" test "${tree%%$'\n'*}" = "frame${tab}みょるぱベンチ"
check "the picture is an image named 食事中の女の子" has "image${tab}食事中の女の子"
check "the label is a label reading いただきます" has "label${tab}いただきます"
check "the button is a push button reading START" has "push button${tab}START"
finish
