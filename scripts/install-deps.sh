#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Installs the Debian packages a purpose needs, when missing: build, test or run.
set -euo pipefail

build=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libxcb1-dev libxkbcommon-dev)
run=(fonts-ipafont-gothic qt6-wayland)
test=(xvfb xauth xdotool x11-utils icewm fluxbox wmctrl shellcheck imagemagick desktop-file-utils appstream faketime tzdata strace)
test+=(reuse lintian dpkg-dev file) # licensing and the .deb
test+=(python3 clang-format) # the loop benchmark's JSON, the format check
test+=(dbus-daemon dbus-bin at-spi2-core python3-pyatspi) # what a screen reader sees
test+=(weston xwayland mutter kwin-x11) # Wayland natively and through XWayland; GNOME's and KDE's window managers
test+=(librsvg2-bin fontconfig) # the pictures match their source
test+=(fonts-ipaexfont-gothic fonts-vlgothic fonts-takao-gothic fonts-noto-cjk) # the label in each face
test+=(fonts-dejavu-core) # a system with no Japanese font
# The Windows build: Qt from Debian's source, cross-built with MinGW-w64; its tests under wine.
windows=(cmake ninja-build dpkg-dev qt6-base-dev qt6-base-dev-tools g++-mingw-w64-x86-64-posix
    mingw-w64-x86-64-dev python3 zip unzip fonts-ipafont-gothic)
windows_test=("${windows[@]}" wine64 wine xvfb xauth xdotool x11-utils icewm imagemagick faketime)
root=(debootstrap) # scripts/debian-root.sh

case "${1:-build}" in
build) wanted=("${build[@]}") ;;
run) wanted=("${build[@]}" "${run[@]}") ;;
test)
    wanted=("${build[@]}" "${run[@]}" "${test[@]}")
    # The zones that count leap seconds (right/): Debian 13 moved them out of tzdata into a
    # package that Debian 12 does not have. Asked only here: apt-cache takes most of a second.
    apt-cache show tzdata-legacy >/dev/null 2>&1 && wanted+=(tzdata-legacy)
    ;;
windows) wanted=("${windows[@]}") ;;
windows-test) wanted=("${windows_test[@]}") ;;
root) wanted=("${root[@]}") ;;
*) echo "usage: $0 build|run|test|windows|windows-test|root" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "Not a Debian system: please install the equivalents of: ${wanted[*]}" >&2
    exit 0
fi

# One query for all: a package of several architectures is installed where one of them is.
declare -A installed=()
while read -r status p; do
    [ "$status" = ii ] && installed[$p]=1
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for p in "${wanted[@]}"; do
    [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# apt-get and dpkg say a line or more for each package: kept back, and shown whole if one fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
apt() {
    "${sudo[@]}" apt-get "$@" >>"$log" 2>&1 || {
        local status=$?
        cat "$log" >&2
        echo "$0: apt-get $1 failed (status $status)" >&2
        exit "$status"
    }
}
apt update -qq
apt install -y -qq --no-install-recommends "${missing[@]}"
echo "Installed."
