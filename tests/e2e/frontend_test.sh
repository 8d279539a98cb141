#!/usr/bin/env bash
# The front end of the real program under a private Xvfb: it opens on the
# main menu, New Game enters the editor, Escape comes back, Exit ends the
# program and the settings file is written with every key.
dist=$1
source "$(dirname "$0")/lib.sh"

if [ ! -f "$dist/data/characters.ini" ]; then
    echo "FAILED: $dist/data holds no catalogues (build the dist tree first)"
    echo "0 passed, 1 failed"
    exit 1
fi
e2e_start_display 800 600 || exit 1

SHOT=$(mktemp /tmp/gimbly-front-XXXXXX.png)
E2E_DIRS+=("$SHOT")

# A screenshot of the program's window.
shoot() { import -window "$1" "$SHOT" 2>/dev/null; }

# "r g b" of one pixel of the last screenshot.
pixel() {
    convert "$SHOT" -format "%[fx:round(255*p{$1,$2}.r)] %[fx:round(255*p{$1,$2}.g)] %[fx:round(255*p{$1,$2}.b)]" info: 2>/dev/null
}

# Pixels of one exact colour "r,g,b" in the last screenshot.
count_colour() {
    # Everything else black first, so pixels that were white already do not count.
    convert "$SHOT" -alpha off -fill black +opaque "rgb($1)" -fill white -opaque "rgb($1)" \
        -format "%[fx:round(mean*w*h)]" info: 2>/dev/null
}

# The menu's title bar lays pure blue (0, 0, 240) at half strength over the
# background from row 8 down: compared with row 4 just above it, the red and
# green halve and the blue moves half way to 240, whatever the picture.
menu_title_bar_shown() {
    local hits=0 x r1 g1 b1 r2 g2 b2
    for x in 100 200 300 400 500 600 700; do
        read -r r1 g1 b1 <<<"$(pixel "$x" 4)"
        read -r r2 g2 b2 <<<"$(pixel "$x" 9)"
        local er=$((r1 / 2)) eg=$((g1 / 2)) eb=$(((b1 + 240) / 2))
        if [ $((r2 - er)) -le 6 ] && [ $((er - r2)) -le 6 ] &&
           [ $((g2 - eg)) -le 6 ] && [ $((eg - g2)) -le 6 ] &&
           [ $((b2 - eb)) -le 6 ] && [ $((eb - b2)) -le 6 ]; then
            hits=$((hits + 1))
        fi
    done
    [ "$hits" -ge 5 ]
}

dir=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat Gimbly3D.txt data)
printf '[video]\nwidth = 800\nheight = 600\nbpp = 32\nwindow = 1\n[sound]\nenabled = 0\n' \
    >"$dir/Gimbly3D.ini"
e2e_launch "$dir"
win=$(e2e_window_of "$E2E_PID" 30)
e2e_check "the program opens a window" [ -n "$win" ]
[ -n "$win" ] || { e2e_finish; exit 1; }
# Loading the content comes first: slower on a busy machine or a sanitizer build.
e2e_wait_menu "$win" 60
sleep 0.5

# The editor's category toolbar has an opaque title bar in (3, 3, 255); the
# menus draw nothing opaque in that colour.
TITLE_BAR=3,3,255

shoot "$win"
e2e_check "opens on the main menu" menu_title_bar_shown
e2e_check "no editor toolbar on the menu" [ "$(count_colour $TITLE_BAR)" -lt 100 ]

# Return on New Game in the menu of window $win: the editor's toolbar shows,
# and its sky around the figure.
new_game_enters_editor() {  # what
    e2e_key "$win" Return
    e2e_wait_editor 60
    sleep 1
    shoot "$win"
    e2e_check "$1 enters the editor (its toolbar)" [ "$(count_colour $TITLE_BAR)" -gt 2000 ]
    e2e_check "$1: the editor's sky shows around the figure" [ "$(count_colour 161,214,255)" -gt 5000 ]
}
new_game_enters_editor "Return on New Game"
menu_title_bar_gone() { ! menu_title_bar_shown; }
e2e_check "the menu is gone in the editor" menu_title_bar_gone

e2e_key "$win" Escape
e2e_wait_menu "$win" 30
shoot "$win"
e2e_check "Escape returns to the main menu" menu_title_bar_shown
e2e_check "the editor's toolbar is gone" [ "$(count_colour $TITLE_BAR)" -lt 100 ]
e2e_check "the editor's sky is gone" [ "$(count_colour 161,214,255)" -lt 100 ]

e2e_key "$win" Up Return
e2e_wait_exit "$E2E_PID" 20
e2e_check "Exit ends the program with 0" [ "$RC" = 0 ]
for key in width height bpp window enabled SoundVolume PlayerName LocalServerPort \
           RemoteServerAddress RemoteServerPort; do
    e2e_check "settings hold $key" grep -q "^$key = " "$dir/Gimbly3D.ini"
done
e2e_check "the window setting kept" grep -qx "window = 1" "$dir/Gimbly3D.ini"
e2e_check "no toolkit errors logged" [ ! -e "$dir/ZUX Error Log.txt" ]

# The menu shows while the catalogues still load behind it: New Game at once
# waits for them (600 hats of the user's own make the load long) and then
# enters the editor as always.
dir=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat Gimbly3D.txt data)
printf '[video]\nwidth = 800\nheight = 600\nbpp = 32\nwindow = 1\n[sound]\nenabled = 0\n' \
    >"$dir/Gimbly3D.ini"
mkdir -p "$dir/extras/hats"
hat=$(sed -n 's/^model *= *//p' "$dist/data/hats.ini" | head -n 1 | tr -d '\r')
cp "$dist/data/hats/$hat" "$dir/extras/hats/own.ms3d"
{
    printf '[info]\ncount = 600\n'
    for i in $(seq 0 599); do printf '[hat%d]\nmodel = own.ms3d\nname = Own %d\n' "$i" "$i"; done
} >"$dir/extras/hats.ini"
e2e_launch "$dir"
win=$(e2e_window_of "$E2E_PID" 30)
e2e_wait_menu "$win" 60
new_game_enters_editor "New Game while the content loads"
e2e_key "$win" Escape
e2e_wait_menu "$win" 30
e2e_key "$win" Down Down Down Down Return  # past Options and Help
e2e_wait_exit "$E2E_PID" 20
e2e_check "and Exit still ends the program with 0" [ "$RC" = 0 ]
e2e_finish
