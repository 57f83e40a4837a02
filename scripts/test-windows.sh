#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Builds the Windows program and its tests (scripts/build-windows.sh) and runs them under wine:
# the test programs through CTest, then the program from out/windows/ on Xvfb, which has only
# what the zip has to find its DLLs. Loop rates under wine say nothing about Windows: every
# handling of window events is a round trip to the wine server.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh windows-test
scripts/build-windows.sh --tests

# A prefix of its own for every run; the server stays up for the whole run, so the tests that
# fake the clock do not start it under the fake.
WINEPREFIX=$(mktemp -d)/wine
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
stop_wine() {
    wineserver -k 2>/dev/null || true
    rm -rf "$(dirname "$WINEPREFIX")"
}
trap stop_wine EXIT
wineboot -i >/dev/null 2>&1
wineserver -p

(
    # shellcheck source=/dev/null
    source build-windows/wine-env
    export WINEPATH
    ctest --test-dir build-windows --output-on-failure --parallel "$(nproc)"
)
tests/wine_program.sh out/windows/myorupa-bench.exe
