#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# What a screen reader is told, through AT-SPI from a private D-Bus session and accessibility
# bus: the window, the picture, the label and the button with their roles and names; and during
# a whole run, its clock sped up fourfold by libfaketime, that the label's name follows the count
# at most about once a second, and that the result is told once as the run ends: the label's
# name changes to it once, and where Qt has announcements (6.8 on) one announcement carries it.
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
needs faketime import
# The accessibility bus is started on demand by the session bus: it needs the display.
dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR

# Names and announcements as the program sends them, one "kind<TAB>role<TAB>text" line each:
# the text an announcement carries, or the name its source has when the event is read. Listening
# before the program starts, which then sends these events from the first.
events=$work/events
"$python" -u - >"$events" 2>"$work/listener.log" <<'EOF' &
import pyatspi

ROLES = {int(pyatspi.ROLE_LABEL): "label", int(pyatspi.ROLE_PUSH_BUTTON): "push button"}

def told(event):
    try:
        role = ROLES.get(int(event.source.getRole()), "other")
        text = event.any_data if isinstance(event.any_data, str) else event.source.name
    except Exception as error:
        role, text = "gone", str(error)
    kind = "announcement" if event.type.endswith("announcement") else "name"
    print(f"{kind}\t{role}\t{text}".replace("\n", " "), flush=True)

pyatspi.Registry.registerEventListener(
    told, "object:property-change:accessible-name", "object:announcement")
print("listening", flush=True)
pyatspi.Registry.start()
EOF
listener=$!
trap 'ends "$listener"; xvfb_session_stop' EXIT
listening() { grep -qx listening "$events"; }
within 20 listening || xvfb_session_fail "FAIL: the AT-SPI listener did not start:" "$work/listener.log"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_program "${sped_up[@]}" "$program"

# Every node under the window, one "role<TAB>name" line each, the window first, after the
# toolkit's name and version. The roles checked are named here by their constant: at-spi2-core
# 2.56 calls a push button "button".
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
            print(f"toolkit\t{app.get_toolkit_name()}\t{app.get_toolkit_version()}")
            walk(window)
            sys.exit(0)
sys.exit(1)
EOF
) && break
    sleep 0.1
done
echo "$tree"
IFS=$'\t' read -r _ toolkit version <<<"${tree%%$'\n'*}"
tree=${tree#*$'\n'}

has() { grep -qxF "$1" <<<"$tree"; }
tab=$'\t'
check "the window is a frame named by its title" test "${tree%%$'\n'*}" = "frame${tab}みょるぱベンチ"
check "the picture is an image named 食事中の女の子" has "image${tab}食事中の女の子"
check "the label is a label reading いただきます" has "label${tab}いただきます"
check "the button is a push button reading START" has "push button${tab}START"

# A whole run lies between the button's first two changes of name (計測中♪, RETRY?), its end
# between the second and the next run's start.
button_named() { [ "$(grep -c "^name${tab}push button${tab}" "$events")" -ge "$1" ]; }
told_after() { # told_after N: what was told after the button's Nth change of name, up to the next
    awk -F'\t' -v n="$1" '$1 == "name" && $2 == "push button" { if (++seen > n) exit; next }
        seen == n' "$events"
}
label_named() { grep -c "^name${tab}label${tab}" || true; }
start_a_run
check "the run is told as it starts and as it ends" within 30 button_named 2
end_told() { [ "$(told_after 2 | label_named)" -ge 1 ]; }
check "its end is told" within 10 end_told
# The next run's start: all that the end told has come by then.
xdotool windowactivate --sync "$window" key space
check "the next run is told as it starts" within 10 button_named 3
run=$(told_after 1)
end=$(told_after 2)
echo "the run told $(grep -c . <<<"$run") names and announcements; its end:"
awk '{ print "  " $0 }' <<<"$end"

during=$(label_named <<<"$run")
check "during the run the label's name follows the count about once a second ($during changes)" \
    test "$during" -ge 5 -a "$during" -le 12
announces_nothing() { ! grep -q "^announcement" <<<"$1"; }
check "during the run nothing is announced" announces_nothing "$run"
result=$(awk -F'\t' '$1 == "name" && $2 == "label" { print $3; exit }' <<<"$end")
check "at the end the label's name changes once" test "$(label_named <<<"$end")" = 1
check "to the result ($result)" contains "$result" '^[0-9]+杯食べた。$'
announced=$(grep "^announcement" <<<"$end")
if [ "$toolkit" = Qt ] && printf '%s\n' 6.8.0 "$version" | sort -V -C; then
    check "Qt $version: the result is announced once" \
        test "$announced" = "announcement${tab}label${tab}$result"
else
    check "$toolkit $version: nothing is announced" test -z "$announced"
fi
finish
