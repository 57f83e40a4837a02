#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# Real clicks on the real program, its clock sped up fourfold by faketime so that a run lasts
# about 2.5 s: START clicked fifty times in a row, and fifty clicks more during the run, leave one
# run and one result and the program alive; Return and keypad Enter on the focused button start
# a run, once for a key held down, and so does Space. Ctrl+Q and Ctrl+W end the program as closing
# it does, with status 0: idle, after a run, and during one at once.
# Usage: xvfb_clicks.sh PROGRAM
set -uo pipefail
program=$1
# shellcheck source=xvfb_common.sh
source "$(dirname "$0")/xvfb_common.sh"
needs faketime import

start_program faketime -f "+0 x4" "$program"
xdotool mousemove --window "$window" "$start_x" "$start_y"
sleep 0.3
ready=$(button)
# A millisecond apart: the first click starts the run, the others come in its first moments.
xdotool click --repeat 50 --delay 1 1
check "START starts a run" wait_for_button != "$ready"
running=$(button)
sleep 0.2
xdotool click --repeat 50 --delay 10 1

check "the run ends" wait_for_button != "$running"
done_state=$(button)
# A click left over from the run would start a second one within this time.
second=""
for _ in $(seq 15); do
    [ "$(button)" = "$running" ] && second=yes
    sleep 0.1
done
check "the clicks during the run started no second run" test -z "$second"
check "the button offers a new run" test "$(button)" = "$done_state" -a "$done_state" != "$ready"
# A run started inside the first would leave the first to end with the count it had then, and
# the first clicks came before its first serving.
check "one result, counted over the whole run" shows_run_result
check "the program is alive" kill -0 "$app"

for key in Return KP_Enter; do
    xdotool windowactivate --sync "$window" key "$key"
    check "$key on the focused button starts a run" wait_for_button = "$running"
    check "the $key run ends" wait_for_button != "$running"
done

# Held down, the key repeats; the repeats arrive during the run and after it.
xdotool windowactivate --sync "$window" keydown Return
check "Return held down starts a run" wait_for_button = "$running"
check "that run ends" wait_for_button != "$running"
second=""
for _ in $(seq 10); do
    [ "$(button)" = "$running" ] && second=yes
    sleep 0.1
done
xdotool keyup Return
check "the key held down started one run" test -z "$second"

xdotool windowactivate --sync "$window" key space
check "Space on the focused button starts a run" wait_for_button = "$running"

xdotool windowactivate --sync "$window" key alt+F4
code=""
check "closing during this run ends the program" ends_within 2
check "with exit code 0" test "$code" = 0

quits() { # quits KEY WHEN: the key ends the program at once, with status 0
    xdotool windowactivate --sync "$window" key "$1"
    code=""
    check "$1 $2 ends the program" ends_within 2
    check "with exit code 0" test "$code" = 0
    ends "$app" # where it did not
    app=""
}
for key in ctrl+q ctrl+w; do
    start_program "$program"
    quits "$key" "in Ready"
done
start_program "${sped_up[@]}" "$program"
start_a_run
running=$(button)
check "a run ends" wait_for_button != "$running"
quits ctrl+q "after a run"
# On the real clock: the run would go on for nine seconds more.
start_program "$program"
check "a run starts" start_a_run
quits ctrl+q "during a run"
finish
