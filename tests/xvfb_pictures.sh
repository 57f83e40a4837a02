#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# What the X server shows of the pictures: at scale 1 the 1x frame's pixels and at scale 2 the
# 2x frame's, one for one above the label; and the window icon in both sizes.
# Usage: xvfb_pictures.sh PROGRAM
set -uo pipefail
program=$1
for tool in import compare convert; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool (imagemagick) is missing"; exit 77; }
done
source "$(dirname "$0")/xvfb_common.sh"
generated="$(dirname "$0")/../pictures/generated"

for scale in 1 2; do
    QT_SCALE_FACTOR=$scale start_program "$program"
    suffix=""
    [ "$scale" = 2 ] && suffix="@2x"
    above="$((client_w * scale))x$((picture_h * scale))+0+0"
    import -window "$window" "$work/shown.png"
    convert "$work/shown.png" -crop "$above" +repage "$work/shown-above.png"
    convert "$generated/frame0$suffix.bmp" -crop "$above" +repage "$work/frame-above.png"
    differing=$(compare -metric AE "$work/shown-above.png" "$work/frame-above.png" null: 2>&1)
    check "at scale $scale the screen shows frame0$suffix.bmp ($differing pixels differ)" \
        test "$differing" = 0
    icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
    if [ "$scale" = 1 ]; then
        check "the window icon in both sizes: $icons" test "$icons" = "Icon (32 x 32) Icon (64 x 64) "
    fi
    kill "$app"
    wait "$app" 2>/dev/null
    app=""
done
finish
