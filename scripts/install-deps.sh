#!/usr/bin/env bash
# Installs the Debian packages a purpose needs, when missing: build, test or run.
set -euo pipefail

build=(g++ cmake make pkg-config qt6-base-dev libgl-dev)
run=(fonts-ipafont-gothic qt6-wayland)
test=(xvfb xauth xdotool x11-utils icewm imagemagick desktop-file-utils appstream faketime tzdata strace
    fonts-ipaexfont-gothic fonts-vlgothic fonts-takao-gothic fonts-noto-cjk)

case "${1:-build}" in
build) wanted=("${build[@]}") ;;
run) wanted=("${build[@]}" "${run[@]}") ;;
test) wanted=("${build[@]}" "${run[@]}" "${test[@]}") ;;
*) echo "usage: $0 build|run|test" >&2; exit 2 ;;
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
