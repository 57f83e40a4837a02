#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Runs a command as a new user of Debian RELEASE would: in a fresh minimal root (debootstrap
# --variant=minbase) holding a copy of this checkout's files in /src, as root there.
#
#   scripts/debian-root.sh RELEASE [--keep-out] [--online COMMAND] COMMAND
#
# COMMAND runs with bash -c in /src, in namespaces of its own: its processes, its mounts, and a
# network with loopback only, so that its X servers and clients never meet one outside the root
# (abstract sockets belong to the network namespace). --online runs a command first, in the same
# root with the network: installing packages, fetching sources. The base root and the packages
# downloaded are kept in ~/.cache/myorupa-bench/roots/; so is the root's own ~/.cache, where the
# Windows build keeps its Qt. Every mount goes when the command ends, however it ends, and the
# root with it; with --keep-out, what the commands wrote in the root's out/ is copied first into
# this checkout's out/, each entry there replaced whole. Needs root, debootstrap and the apt
# sources of a Debian machine.
set -euo pipefail

usage() {
    echo "usage: $0 bookworm|trixie [--keep-out] [--online COMMAND] COMMAND" >&2
    exit 2
}
[ $# -ge 2 ] || usage
release=$1
shift
online=""
keep_out=""
while [ $# -gt 1 ]; do
    case $1 in
    --keep-out) keep_out=1 && shift ;;
    --online) [ $# -ge 3 ] || usage; online=$2 && shift 2 ;;
    *) break ;;
    esac
done
[ $# -ge 1 ] || usage
command=$*
case $release in bookworm | trixie) ;; *) usage ;; esac
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root for debootstrap, chroot and namespaces" >&2; exit 2; }
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" root

# The mirrors this machine uses: the archive, and its security archive.
sources() {
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*\) .*/\2/p'
    cat /etc/apt/sources.list.d/*.sources 2>/dev/null | sed -n 's/^URIs: *//p' | tr ' ' '\n'
}
mirror=$(sources | grep -v -- '-security' | grep -m1 .) || { echo "$0: no Debian mirror in the apt sources" >&2; exit 1; }
security=$(sources | grep -m1 -- '-security') || security=""

cache=${XDG_CACHE_HOME:-$HOME/.cache}/myorupa-bench/roots
mkdir -p "$cache/apt-$release/partial" "$cache/home-$release"
base=$cache/$release-minbase.tar
if [ ! -f "$base" ]; then
    echo "Making a minimal $release root once, into $base"
    made=$(mktemp -d "$cache/$release-base.XXXXXX")
    debootstrap --variant=minbase --cache-dir="$cache/apt-$release" "$release" "$made" "$mirror" \
        >"$made.log" 2>&1 || { cat "$made.log"; rm -rf --one-file-system "$made" "$made.log"; exit 1; }
    tar -C "$made" -cf "$base.part" .
    mv "$base.part" "$base"
    rm -rf --one-file-system "$made" "$made.log"
fi

root=$(mktemp -d "$cache/$release.XXXXXX")
chmod 755 "$root"
# What the root built, owned as the checkout is: the Windows build's zip and folder, a .deb.
keep() {
    [ -n "$keep_out" ] && [ -d "$root/src/out" ] || return 0
    local owner entry
    owner=$(stat -c %u:%g "$top")
    mkdir -p "$top/out"
    for entry in "$root/src/out"/*; do
        [ -e "$entry" ] || continue
        rm -rf "${top:?}/out/${entry##*/}"
        cp -a "$entry" "$top/out/"
        chown -R -h "$owner" "$top/out/${entry##*/}"
        echo "Kept out/${entry##*/}"
    done
}
finish() {
    keep || echo "$0: the root's out/ was not all copied" >&2
    # The mounts live in the namespaces below and are gone by now, but never follow one.
    rm -rf --one-file-system "$root"
}
trap finish EXIT
tar -C "$root" -xf "$base"
{
    echo "deb $mirror $release main"
    echo "deb $mirror $release-updates main"
    [ -z "$security" ] || echo "deb $security $release-security main"
} >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# Packages are installed, their services never started.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
# The root's own home, as its passwd says: where its ~/.cache is kept from one root to the next.
home=$(awk -F: '$1 == "root" { print $6 }' "$root/etc/passwd")
mkdir -p "$root/src" "$root$home/.cache"
# The packages downloaded before, linked in: a root of its own never waits for another's apt lock.
find "$cache/apt-$release" -maxdepth 1 -name '*.deb' -exec ln -f -t "$root/var/cache/apt/archives" {} +
# The copy has no history: what is built in it is dated by the checkout's last commit.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$top" log -1 --format=%ct 2>/dev/null || true)}
export SOURCE_DATE_EPOCH
# The files of the checkout as they are, changes not yet committed too; no build output.
git -C "$top" ls-files -z --cached --others --exclude-standard |
    (cd "$top" && xargs -0 tar -cf - --no-recursion --ignore-failed-read) |
    tar -C "$root/src" -xf -

# inside [--net] COMMAND: COMMAND in the root, in its own process and mount namespaces, and with
# --net in a network of its own.
inside() {
    local net=()
    [ "$1" = --net ] && net=(--net) && shift
    # shellcheck disable=SC2016 # expanded by the inner shell
    unshare --mount --propagation private --pid --fork "${net[@]}" \
        bash -euo pipefail -c '
        root=$1 cache=$2 release=$3 home=$6
        [ "$4" = --net ] && ip link set lo up
        mount -t proc proc "$root/proc"
        mount --rbind /sys "$root/sys"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
        mount -t tmpfs -o mode=755 tmpfs "$root/run"
        mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
        mount --bind "$cache/home-$release" "$root$home/.cache"
        exec chroot "$root" /usr/bin/env -i HOME="$home" LANG=C.UTF-8 TERM="${TERM:-dumb}" \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            ${CI:+CI="$CI"} ${MYORUPA_JOBS:+MYORUPA_JOBS="$MYORUPA_JOBS"} \
            ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH"} \
            bash -c "cd /src && $5"
        ' inside "$root" "$cache" "$release" "${net[0]:-}" "$1" "$home"
}

if [ -n "$online" ]; then
    inside "$online"
    # What it downloaded, kept for the next root.
    find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -links 1 -exec ln -f -t "$cache/apt-$release" {} + 2>/dev/null || true
fi
inside --net "$command"
