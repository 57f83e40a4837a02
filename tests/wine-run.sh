#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Runs a Windows program under wine for CTest: wine hands no QT_* variables to Windows programs,
# so they are set inside, through cmd. Qt Test writes to stdout; Qt's own messages would go to
# the debugger without a console. wine quotes quotes for cmd, so nothing here is quoted: no
# path, argument or value may hold a space.
set -euo pipefail
program=$(winepath -w "$1")
shift
line=""
while IFS= read -r setting; do
    line+="set $setting&& "
done < <(env | grep '^QT_' || true)
line+="set QT_FORCE_STDERR_LOGGING=1&& $program"
for arg in "$@"; do
    line+=" $arg"
done
exec wine cmd /c "$line"
