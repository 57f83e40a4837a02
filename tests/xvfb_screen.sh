#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# What a person sees during a run, from screenshots of the real program on a real X server:
# each one shows exactly one of the seven frames, whole; together they show several frames and
# a count that grows. The clock is sped up fourfold by faketime, so a run lasts about 2.5 s.
# Usage: xvfb_screen.sh PROGRAM
set -uo pipefail
program=$1
frames_dir="$(dirname "$0")/../pictures/generated"
# shellcheck source=xvfb_common.sh
source "$(dirname "$0")/xvfb_common.sh"
for tool in faketime import convert compare; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

# The picture above the label, where nothing is drawn over it.
picture_box=${client_w}x${picture_h}+0+0
for k in 0 1 2 3 4 5 6; do
    convert "$frames_dir/frame$k.bmp" -crop "$picture_box" +repage "$work/frame$k.png"
done
# which_frame SHOT: the frame whose pixels the shot's picture equals exactly, or "none".
which_frame() {
    convert "$1" -crop "$picture_box" +repage "$work/picture.png"
    for k in 0 1 2 3 4 5 6; do
        if [ "$(compare -metric AE "$work/picture.png" "$work/frame$k.png" null: 2>&1)" = 0 ]; then
            echo "$k"
            return
        fi
    done
    echo none
}
start_program faketime -f "+0 x4" "$program"
# A slow start (as with the sanitizers) may map the window well before its first paint.
for _ in $(seq 50); do
    import -window "$window" "$work/ready.png" && [ "$(which_frame "$work/ready.png")" = 0 ] && break
    sleep 0.1
done
ready_left=$(count_left "$work/ready.png")
xdotool mousemove --window "$window" "$start_x" "$start_y" click 1
# The shots begin with the run's first count on the screen, however late a busy machine shows it.
for _ in $(seq 100); do
    import -window "$window" "$work/shot1.png" && [ "$(count_left "$work/shot1.png")" != "$ready_left" ] &&
        break
    sleep 0.05
done
for i in $(seq 2 12); do
    sleep 0.1
    import -window "$window" "$work/shot$i.png"
done

seen=() lefts=() mixed=()
for i in $(seq 12); do
    frame=$(which_frame "$work/shot$i.png")
    [ "$frame" = none ] && mixed+=("$i")
    seen+=("$frame")
    lefts+=("$(count_left "$work/shot$i.png")")
done
echo "frames seen: ${seen[*]}; count begins at: ${lefts[*]}"
check "every screenshot shows exactly one whole frame" test ${#mixed[@]} -eq 0
distinct=$(printf '%s\n' "${seen[@]}" | grep -v none | sort -u | wc -l)
check "the run shows several different frames" test "$distinct" -ge 3
# The count only gains digits, and it does gain some. A digit is about 8 px wide; where a
# count begins also depends on its first digit's shape, by a few pixels.
growing() {
    local least=999 left
    for left in "${lefts[@]}"; do
        [ "$left" -le $((least + 4)) ] || return 1
        [ "$left" -lt "$least" ] && least=$left
    done
    [ "$least" -le $((lefts[0] - 6)) ]
}
check "the count grows" growing
finish
