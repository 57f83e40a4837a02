#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Builds the program for 64-bit Windows on Debian: Qt for MinGW-w64 from Debian's own qt6-base
# source package (once, kept in a cache outside the tree), then the program and the loop
# benchmark, then out/windows/ and the zip. With --tests, the tests too, in build-windows/, run
# through wine.
set -euo pipefail
cd "$(dirname "$0")/.."

with_tests=OFF
[ "${1:-}" = --tests ] && with_tests=ON

scripts/install-deps.sh windows
jobs=${MYORUPA_JOBS:-$(nproc)}
triplet=x86_64-w64-mingw32
toolchain=$PWD/packaging/windows/mingw-w64-x86_64.cmake

# Qt for Windows is the same Qt release as the host's Qt tools, which its build runs. It is built
# once for each version of those tools, from the newest source of that release on the mirror:
# the mirror keeps only its current one, which may be newer than the tools installed here.
host_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/myorupa-bench
qt=$cache/qt6-base-$host_version-$triplet

release_of() { # 6.8.2 of 6.8.2+dfsg-9+deb13u2
    local v=${1#*:}
    echo "${v%%[+~-]*}"
}
if dpkg --compare-versions "$(release_of "$host_version")" lt 6.8; then
    echo "The Windows build takes Qt 6.8 or later, Debian 13's, for Windows 11's own style; the Qt" \
        "tools here are $host_version. In a fresh Debian 13 root, as CI builds and tests it:" \
        "scripts/debian-root.sh trixie --online 'scripts/install-deps.sh windows-test &&" \
        "scripts/build-windows.sh --tests' scripts/test-windows.sh" >&2
    exit 1
fi

fetch_qt_source() {
    local work=$1 apt=$1/apt
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
    # The archives this machine already uses, as source archives, in lists of our own.
    : >"$apt/sources.list"
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >>"$apt/sources.list"
    fi
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/${f##*/}"
    done
    for f in /etc/apt/sources.list.d/*.list; do
        [ -e "$f" ] && sed -n 's/^deb /deb-src /p' "$f" >"$apt/sources.list.d/${f##*/}"
    done
    local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
    # As root, apt would download as its own user, who may not write to this cache.
    [ "$(id -u)" -eq 0 ] && opts+=(-o APT::Sandbox::User=root)
    apt-get "${opts[@]}" update -qq
    local release v
    release=$(release_of "$host_version")
    qt_source=""
    while read -r v; do
        [ "$(release_of "$v")" = "$release" ] || continue
        if [ -z "$qt_source" ] || dpkg --compare-versions "$v" gt "$qt_source"; then
            qt_source=$v
        fi
    done < <(apt-cache "${opts[@]}" showsrc qt6-base | sed -n 's/^Version: //p')
    if [ -z "$qt_source" ]; then
        echo "The mirror has no source of Qt $release, the release of the Qt tools installed" \
            "(qt6-base-dev-tools $host_version): upgrade them, and build again." >&2
        exit 1
    fi
    (cd "$work" && apt-get "${opts[@]}" source -qq "qt6-base=$qt_source")
}

build_qt() {
    local work=$qt.work
    rm -rf "$work" "$qt"
    mkdir -p "$work"
    echo "Building Qt for $triplet once for the Qt tools $host_version, into $qt"
    fetch_qt_source "$work"
    echo "Qt's source: qt6-base $qt_source"
    local src
    src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
    # Only what the window needs. The +dfsg source lacks wintab (tablet events); without
    # OpenGL, Qt's run-time choice of OpenGL goes too.
    cmake -S "$src" -B "$work/build" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$qt" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DFEATURE_pkg_config=OFF \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
        -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_tabletevent=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_system_doubleconversion=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    # Qt's own warnings run to thousands of lines: kept in a log, shown when the build fails.
    echo "Building Qt (about 45 CPU minutes); its log: $work/build.log"
    if ! cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1; then
        tail -n 100 "$work/build.log"
        echo "Qt's build failed; its whole log is $work/build.log" >&2
        exit 1
    fi
    cmake --install "$work/build"
    # What the zip says of Qt: its licences, the third-party parts' notices, the source's name.
    mkdir -p "$qt/licenses"
    cp "$src"/LICENSES/*.txt "$qt/licenses/"
    python3 packaging/windows/qt_notices.py "$src" "$qt_source" >"$qt/licenses/third-party-notices.txt"
    cp "$src/debian/copyright" "$qt/licenses/debian-copyright"
    echo "qt6-base $qt_source" >"$qt/source-package"
    rm -rf "$work"
    touch "$qt/.complete"
}

[ -e "$qt/.complete" ] || build_qt

build="build-windows"
emulator=()
[ "$with_tests" = ON ] && emulator=(-DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/tests/wine-run.sh")
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING="$with_tests" "${emulator[@]}"
if [ "$with_tests" = ON ]; then
    cmake --build "$build" --parallel "$jobs"
else
    cmake --build "$build" --parallel "$jobs" --target myorupa-bench myorupa-loopbench
fi

# Where the test programs find their DLLs under wine.
dll_dirs=("$qt/bin" "$(dirname "$("${triplet}-g++-posix" -print-file-name=libstdc++-6.dll)")"
    "/usr/$triplet/lib")
wine_path=""
for dir in "${dll_dirs[@]}"; do
    wine_path+="Z:${dir//\//\\};"
done
echo "WINEPATH='$wine_path'" >"$build/wine-env"

# The folder that runs on its own: the programs, the DLLs they load, found the way Windows
# finds them (beside the program), and the plugins Qt loads.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
out=out/windows
rm -rf "$out"
mkdir -p "$out/platforms" "$out/styles" "$out/licenses"
cp "$build/myorupa-bench.exe" "$build/myorupa-loopbench.exe" "$out/"
cp "$qt/plugins/platforms/qwindows.dll" "$out/platforms/"
# Both of Windows' own styles ("windows11" and "windowsvista"); Qt chooses by the Windows version.
cp "$qt/plugins/styles/qmodernwindowsstyle.dll" "$out/styles/"
while :; do
    added=0
    while read -r dll; do
        [ -e "$out/$dll" ] && continue
        for dir in "${dll_dirs[@]}"; do
            if [ -e "$dir/$dll" ]; then
                cp "$dir/$dll" "$out/" && added=1
                break
            fi
        done
    done < <(find "$out" \( -name '*.exe' -o -name '*.dll' \) -exec "${triplet}-objdump" -p {} + |
        sed -n 's/^\s*DLL Name: //p' | sort -u)
    [ "$added" = 0 ] && break
done
# Dated by the last commit (or SOURCE_DATE_EPOCH, as a copy without .git is given), the headers
# of the stripped files too, so that the same tree gives the same zip.
stamp=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
find "$out" \( -name '*.exe' -o -name '*.dll' \) \
    -exec env SOURCE_DATE_EPOCH="$stamp" "${triplet}-strip" --strip-unneeded {} +

cp LICENSES/MIT.txt "$out/licenses/myorupa-bench-MIT.txt"
cp "$qt/licenses/LGPL-3.0-only.txt" "$qt/licenses/GPL-3.0-only.txt" "$out/licenses/"
cp "$qt/licenses/third-party-notices.txt" "$out/licenses/Qt-third-party-notices.txt"
cp "$qt/licenses/debian-copyright" "$out/licenses/Qt-debian-copyright.txt"
gcc_copyright=/usr/share/doc/gcc-mingw-w64-base/copyright
sed -n '/^GCC RUNTIME LIBRARY EXCEPTION/,/requirements of the license of GCC\./p' "$gcc_copyright" \
    >"$out/licenses/GCC-RUNTIME-LIBRARY-EXCEPTION-3.1.txt"
cp "$gcc_copyright" "$out/licenses/GCC-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$out/licenses/mingw-w64-copyright.txt"
qt_source=$(sed -n 's/^qt6-base //p' "$qt/source-package")
sed -e "s/@VERSION@/$version/g" -e "s/@QT_VERSION@/$qt_source/g" \
    packaging/windows/README.txt.in >"$out/README.txt"
# Windows' own editors want CRLF line ends, and older Notepads a BOM to read UTF-8.
find "$out" -name '*.txt' -exec sed -i 's/\r*$/\r/' {} +
sed -i '1s/^/\xef\xbb\xbf/' "$out/README.txt"

find "$out" -exec touch -h -d "@$stamp" {} +
name=myorupa-bench-$version-windows-x86_64
rm -f "out/$name.zip"
(cd out && ln -sfn windows "$name" && find "$name/" -type f | LC_ALL=C sort |
    TZ=UTC zip -X -q -9 "$name.zip" -@ && rm "$name")
echo "Built $out/ ($(du -sh "$out" | cut -f1)) and out/$name.zip ($(du -h "out/$name.zip" | cut -f1))"
