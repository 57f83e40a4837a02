#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# The .deb as a distribution would take it, made by cpack into a temporary folder.
#   lintian:  lintian reports no error and no warning.
#   contents: it depends on a Japanese Gothic font (without one the count shows as boxes),
#             its version is the changelog's, and both programs come with their pages.
# Usage: deb_package.sh lintian|contents BUILD_DIR
set -uo pipefail
mode=$1
build=$2

tools=(cpack dpkg-deb dpkg-shlibdeps file)
[ "$mode" = lintian ] && tools+=(lintian)
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
deb=$(echo "$work"/*.deb)

if [ "$mode" = lintian ]; then
    # Info and pedantic tags are shown too; only errors and warnings fail.
    lintian --info --pedantic --fail-on error,warning "$deb" 2>&1 | grep -v "running with root privileges"
    status=${PIPESTATUS[0]}
    [ "$status" -eq 0 ] && echo "lintian: no error, no warning"
    exit "$status"
fi

failed=0
check() {
    local name=$1
    shift
    if "$@"; then echo "ok: $name"; else echo "FAIL: $name"; failed=1; fi
}
depends=$(dpkg-deb --field "$deb" Depends)
check "depends on a Japanese Gothic font: $depends" \
    grep -q "fonts-ipafont-gothic | fonts-japanese-gothic" <<<"$depends"
recommends=$(dpkg-deb --field "$deb" Recommends)
check "recommends Qt's Wayland plugin: $recommends" grep -qw "qt6-wayland" <<<"$recommends"
version=$(dpkg-deb --field "$deb" Version)
changelog=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/myorupa-bench/changelog.gz | gzip -dc | head -1)
check "version $version is the changelog's latest" grep -q "^myorupa-bench ($version) " <<<"$changelog"
files=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for f in usr/bin/myorupa-bench usr/bin/myorupa-loopbench \
    usr/share/man/man1/myorupa-bench.1.gz usr/share/man/man1/myorupa-loopbench.1.gz \
    usr/share/man/ja/man1/myorupa-bench.1.gz; do
    check "contains $f" grep -qx "./$f" <<<"$files"
done
exit "$failed"
