#!/usr/bin/env bash
# Saved figures in the real program under a private Xvfb: parts picked in the
# editor are saved with F2 (NAME.ini and its picture in figures/), the editor
# is left and entered again (a fresh figure), F3 loads the saved figure, and
# the figure on the screen is the one that was saved.
dist=$1
source "$(dirname "$0")/lib.sh"

if [ ! -f "$dist/data/characters.ini" ]; then
    echo "FAILED: $dist/data holds no catalogues (build the dist tree first)"
    echo "0 passed, 1 failed"
    exit 1
fi
e2e_start_display 800 600 || exit 1

work=$(mktemp -d /tmp/gimbly-figures-XXXXXX)
E2E_DIRS+=("$work")

dir=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat Gimbly3D.txt data)
printf '[video]\nwidth = 800\nheight = 600\nbpp = 32\nwindow = 1\n[sound]\nenabled = 0\n' \
    >"$dir/Gimbly3D.ini"
e2e_launch "$dir"
win=$(e2e_window_of "$E2E_PID" 30)
e2e_check "the program opens a window" [ -n "$win" ]
[ -n "$win" ] || { e2e_finish; exit 1; }
e2e_wait_menu "$win" 60   # the content loads slowly in a sanitized build

# The toolbar's buttons are 32 pixels wide, 36 apart from x 2, their middles
# at y 38; the picker's entries start at y 100, 98 apart for parts and 130
# for bodies.
click() {
    xdotool mousemove --window "$win" "$1" "$2"; sleep 0.3
    xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; sleep 0.5
}
category() { click $((18 + 36 * $1)) 38; }
part() { click 60 $((100 + 98 * $1 + 48)); }
body() { click 60 $((100 + 130 * $1 + 64)); }
# Away from every widget, so that nothing is hovered.
rest_pointer() { xdotool mousemove --window "$win" 790 300; sleep 0.5; }

# The figure's head and shoulders, right of the picker, below the toolbar
# and above the message log. The idle animation turns the eyes, so where the
# eyes of the first and of the third body are is blacked out. R stops the
# sway and the camera drift, but a new sway can start in the next frame:
# each shot is taken three times, and two figures are compared by their two
# closest shots.
EYES="rectangle 276,222 366,342 rectangle 434,222 526,342"
head_shot() {
    local i
    rest_pointer
    for i in 1 2 3; do
        xdotool keydown r; sleep 0.1; xdotool keyup r; sleep 0.1
        import -window "$win" "$work/$1.$i.screen.png" 2>/dev/null
        convert "$work/$1.$i.screen.png" -fill black -draw "$EYES" -crop 400x320+200+66 +repage "$work/$1.$i.png"
    done
}
# Pixels that differ by more than a fuzz between two figures' closest shots.
differ() {
    local i j n best=""
    for i in 1 2 3; do
        for j in 1 2 3; do
            n=$(compare -metric AE -fuzz 8% "$work/$1.$i.png" "$work/$2.$j.png" null: 2>&1 | cut -d' ' -f1)
            [ -z "$best" ] || [ "${n:-999999}" -lt "$best" ] && best=${n:-999999}
        done
    done
    echo "$best"
}

e2e_key "$win" Return   # New Game
e2e_check "New Game enters the editor" e2e_wait_editor 60
sleep 1
head_shot fresh

category 0; body 2      # the third body (it has no animation)
category 1; part 2      # the second eyes
category 3; part 2      # the second nose
category 4; part 3      # the third mouth
category 8; part 3      # the third hat
head_shot picked
changed=$(differ fresh picked)
e2e_check "the picked parts change the figure ($changed pixels)" [ "${changed:-0}" -gt 20000 ]

e2e_key "$win" F2
sleep 1
xdotool type --delay 150 "Party Time"
sleep 0.5
e2e_key "$win" Return
sleep 1
e2e_check "F2 saves figures/Party Time.ini" [ -f "$dir/figures/Party Time.ini" ]
e2e_check "the file names the picked body" grep -qx "character_name = Blocky" "$dir/figures/Party Time.ini"
e2e_check "with a date" grep -qE "^date = [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$" "$dir/figures/Party Time.ini"
e2e_check "and a 128 x 128 picture beside it" \
    [ "$(identify -format '%w x %h' "$dir/figures/Party Time.png" 2>/dev/null)" = "128 x 128" ]

e2e_key "$win" Escape   # back to the menu
e2e_wait_menu "$win" 30
e2e_key "$win" Return   # New Game: the fresh figure again
e2e_wait_editor 60
sleep 1
head_shot again
fresh=$(differ fresh again)
e2e_check "a new game starts with the fresh figure ($fresh pixels differ)" [ "${fresh:-99999}" -lt 600 ]

e2e_key "$win" F3       # the list, the newest highlighted
sleep 1
e2e_key "$win" Return
# Given a few chances: the list may take a moment to close on a busy machine.
for attempt in 1 2 3 4; do
    sleep 1
    head_shot loaded
    same=$(differ picked loaded)
    [ "${same:-99999}" -lt 600 ] && break
done
e2e_check "F3 and Enter bring the saved figure back ($same pixels differ)" [ "${same:-99999}" -lt 600 ]
e2e_check "the figure is not the fresh one" [ "$(differ fresh loaded)" -gt 20000 ]

e2e_key "$win" Escape
e2e_wait_menu "$win" 30
e2e_key "$win" Up Return
e2e_wait_exit "$E2E_PID" 20
e2e_check "Exit ends the program with 0" [ "$RC" = 0 ]
e2e_check "no toolkit errors logged" [ ! -e "$dir/ZUX Error Log.txt" ]
[ -n "${KEEP_SHOTS:-}" ] && cp "$work"/*.png "$KEEP_SHOTS"/
e2e_finish
