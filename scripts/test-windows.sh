#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Builds the Windows program and its tests (scripts/build-windows.sh) and runs them under wine:
# the test programs through CTest on Xvfb, then the program from out/windows/, which has only
# what the zip has to find its DLLs. Loop rates under wine say nothing about Windows: every
# handling of window events is a round trip to the wine server.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh windows-test
scripts/build-windows.sh --tests

# A fresh prefix for each Windows version wine reports: 10, then 11, where Qt chooses Windows 11's
# own style. Wine's desktop belongs to the X display it started on, and lives as long as the
# server: every step below has its own display, so each waits for the server to end before the
# next.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
stop_wine() {
    [ -n "${WINEPREFIX:-}" ] || return 0
    wineserver -k 2>/dev/null || true
    rm -rf "$(dirname "$WINEPREFIX")"
}
trap stop_wine EXIT
for windows in win10:windowsvista win11:windows11; do
    WINEPREFIX=$(mktemp -d)/wine
    export WINEPREFIX EXPECT_WINDOWS_STYLE=${windows#*:}
    echo "Wine reporting ${windows%:*}, where Qt's style is $EXPECT_WINDOWS_STYLE"
    wineboot -i >/dev/null 2>&1
    wine winecfg -v "${windows%:*}"
    wineserver -w
    (
        # shellcheck source=/dev/null
        source build-windows/wine-env
        export WINEPATH
        # An X display for the tests on Windows' own platform.
        xvfb-run -a -s "-screen 0 1024x768x24" \
            ctest --test-dir build-windows --output-on-failure --parallel "$(nproc)"
    )
    wineserver -w
    tests/wine_program.sh out/windows/myorupa-bench.exe
    wineserver -w
    stop_wine
done
