#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Installs the Debian packages a purpose needs, when missing: build, test or run.
set -euo pipefail

build=(g++ cmake make pkg-config qt6-base-dev libgl-dev libxcb1-dev)
run=(fonts-ipafont-gothic qt6-wayland)
test=(xvfb xauth xdotool x11-utils icewm fluxbox wmctrl shellcheck imagemagick desktop-file-utils appstream faketime tzdata strace)
test+=(reuse lintian dpkg-dev file) # licensing and the .deb
test+=(python3 clang-format) # the loop benchmark's JSON, the format check
test+=(dbus-daemon dbus-bin at-spi2-core python3-pyatspi) # what a screen reader sees
test+=(weston xwayland mutter kwin-x11) # Wayland natively and through XWayland; GNOME's and KDE's window managers
test+=(librsvg2-bin fontconfig) # the pictures match their source
test+=(fonts-ipaexfont-gothic fonts-vlgothic fonts-takao-gothic fonts-noto-cjk) # the label in each face
# The Windows build: Qt from Debian's source, cross-built with MinGW-w64; its tests under wine.
windows=(cmake ninja-build dpkg-dev qt6-base-dev qt6-base-dev-tools g++-mingw-w64-x86-64-posix
    mingw-w64-x86-64-dev python3 zip unzip fonts-ipafont-gothic)
windows_test=("${windows[@]}" wine64 wine xvfb xauth xdotool x11-utils icewm imagemagick faketime)
root=(debootstrap) # scripts/debian-root.sh

case "${1:-build}" in
build) wanted=("${build[@]}") ;;
run) wanted=("${build[@]}" "${run[@]}") ;;
test) wanted=("${build[@]}" "${run[@]}" "${test[@]}") ;;
windows) wanted=("${windows[@]}") ;;
windows-test) wanted=("${windows_test[@]}") ;;
root) wanted=("${root[@]}") ;;
*) echo "usage: $0 build|run|test|windows|windows-test|root" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "Not a Debian system: please install the equivalents of: ${wanted[*]}" >&2
    exit 0
fi

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
