#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Builds the program and the loop benchmark, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
# Configured once, without the tests (scripts/test.sh configures them); later the build itself
# configures again where a CMake file changed. Ninja's build with nothing to do takes milliseconds.
if [ ! -f build/build.ninja ] && [ ! -f build/Makefile ]; then
    export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
fi
cmake --build build --parallel "${MYORUPA_JOBS:-$(nproc)}" --target myorupa-bench myorupa-loopbench
exec build/window/myorupa-bench
