#!/usr/bin/env bash
# The interface at its size, by the pixels of the real program:
# - in a 640 x 480 window at 1x the editor's toolbar goes on in a second row,
#   whose Screenshot and Export Figure buttons a click reaches, and the Save
#   Figure dialog lies whole on the screen;
# - in a 2560 x 1440 window the interface is at 2x by itself (Auto): the
#   toolbar and the Save Figure dialog are their 1x pictures twice the size,
#   each interface pixel a 2 x 2 block of one colour (no blur), while the 3D
#   view fills the whole screen at its full resolution.
dist=$1
source "$(dirname "$0")/lib.sh"
pixels="python3 $(dirname "$0")/scale_pixels.py"

e2e_need_content "$dist"
SHOT=$(mktemp /tmp/gimbly-scale-XXXXXX.png)
E2E_DIRS+=("$SHOT")

# Starts the program in a window of W x H on a display of that size and waits
# for the menu at the interface scale F; sets dir and win.
start() {
    local w=$1 h=$2 f=$3
    e2e_start_display "$w" "$h" || return 1
    e2e_start_in_window "$dist" "$w" "$h"
    [ -n "$win" ] && e2e_wait_menu "$win" 60 "$f"
}
# Ends the run: out of the editor and the menu.
stop() {
    e2e_key "$win" Escape
    sleep 1
    e2e_key "$win" Up Return
    e2e_wait_exit "$E2E_PID" 30
    e2e_check "the program ends with 0 ($1)" [ "$RC" = 0 ]
    e2e_cleanup
    E2E_PIDS=()
    E2E_DIRS=("$SHOT" "$E2E_ROOT")
    E2E_XVFB=""
}
shoot() {
    xdotool mousemove "$1" "$2"
    sleep 1.5
    import -window "$win" "$SHOT" 2>/dev/null
}
# Waits up to SECONDS for a file in the folder.
wait_file() {
    local folder=$1 secs=${2:-10}
    for _ in $(seq 1 $((secs * 4))); do
        [ -n "$(ls "$folder" 2>/dev/null)" ] && return 0
        sleep 0.25
    done
    return 1
}

# --- 640 x 480 at 1x ---
start 640 480 1 || { echo "FAILED: no window at 640 x 480"; e2e_finish; exit 1; }
e2e_key "$win" Return
e2e_wait_editor 60
shoot 630 470
read -r bx by bw bh <<<"$($pixels titlebars "$SHOT" | head -n 1)"
e2e_check "640 x 480: the toolbar's title bar at its place (1, 1)" [ "${bx:-}" = 1 -a "${by:-}" = 1 ]
th1=$((${bh:-0} - 3))  # the title bar's fill is the text height and three
# The second row: Screenshot, then Export Figure, a button's advance (36) below the first.
row2=$((th1 + 8 + 36 + 16))
xdotool mousemove 18 "$row2" click 1
e2e_check "640 x 480: Screenshot in the toolbar's second row is reached by a click" wait_file "$dir/screenshots"
xdotool mousemove 54 "$row2" click 1
e2e_check "640 x 480: Export Figure in the toolbar's second row is reached by a click" wait_file "$dir/exports"
e2e_key "$win" F2
shoot 630 470
read -r sx1 sy1 sw1 sh1 <<<"$($pixels titlebars "$SHOT" | head -n 1)"
e2e_check "640 x 480: the Save Figure dialog's title bar is on the screen (${sw1:-none} wide)" \
    [ "${sw1:-0}" -gt 100 -a "${sx1:-0}" -ge 1 -a $((${sx1:-0} + ${sw1:-0})) -le 639 ]
e2e_check "640 x 480: and its bottom edge" [ "$($pixels pixel "$SHOT" $((sx1 + 5)) $((sy1 - 1 + 6 * th1 + 60)))" = "107 107 107" ]
e2e_key "$win" Escape
stop "640 x 480"

# --- 2560 x 1440: 2x by itself ---
start 2560 1440 2 || { echo "FAILED: no window at 2560 x 1440"; e2e_finish; exit 1; }
e2e_check "2560 x 1440: the menu's title bar starts at row 16 (2x)" e2e_menu_shown "$win" 2
not_at_1x() { ! e2e_menu_shown "$win" 1; }
e2e_check "2560 x 1440: and not at row 8 (1x)" not_at_1x
e2e_key "$win" Return
e2e_wait_editor 60
shoot 2550 1430
read -r bx by bw bh <<<"$($pixels titlebars "$SHOT" | head -n 1)"
e2e_check "2560 x 1440: the toolbar's title bar at interface (1, 1), screen (2, 2)" [ "${bx:-}" = 2 -a "${by:-}" = 2 ]
e2e_check "2560 x 1440: the title bar twice as tall as at 1x (${bh:-0} rows)" [ "${bh:-0}" = $((2 * (th1 + 3))) ]
tbw=$((${bw:-0} + 4))        # the fill and the two edges, each 2 pixels
tbh=$((2 * (th1 + 48)))      # one row of buttons at 1280 interface pixels
e2e_check "2560 x 1440: the toolbar, ${tbw} x ${tbh}, in 2 x 2 blocks of one colour" \
    [ "$($pixels blocks "$SHOT" 0 0 "$tbw" "$tbh")" = 0 ]
e2e_check "2560 x 1440: the 3D view reaches the far corner (the sky)" \
    [ "$($pixels pixel "$SHOT" 2540 20)" = "161 214 255" ]
e2e_check "2560 x 1440: the figure is drawn at the screen's own resolution" \
    [ "$($pixels blocks "$SHOT" 900 300 800 900)" -gt 200 ]
e2e_key "$win" F2
shoot 2550 1430
read -r sx sy sw sh <<<"$($pixels titlebars "$SHOT" | head -n 1)"
e2e_check "2560 x 1440: the Save Figure dialog's title bar twice as wide as at 1x (${sw:-0})" [ "${sw:-0}" = $((2 * sw1)) ]
e2e_check "2560 x 1440: and twice as tall" [ "${sh:-0}" = $((2 * sh1)) ]
e2e_check "2560 x 1440: the dialog in 2 x 2 blocks of one colour" \
    [ "$($pixels blocks "$SHOT" $((sx - 2)) $((sy - 2)) $((sw + 4)) $((2 * (6 * th1 + 61))))" = 0 ]
e2e_check "2560 x 1440: its bottom edge where 1x has it, twice as far" \
    [ "$($pixels pixel "$SHOT" $((sx + 10)) $((sy - 2 + 2 * (6 * th1 + 60))))" = "107 107 107" ]
e2e_key "$win" Escape
stop "2560 x 1440"
e2e_finish
