#!/usr/bin/env bash
# Taking the figure away in the real program under a private Xvfb: F12 on the
# main menu and in the editor saves screenshots beside the settings file,
# Shift+F12 in the editor the figure alone at twice the size on a
# transparent background, and F9 exports the figure as a .glb that assimp reads.
dist=$1
source "$(dirname "$0")/lib.sh"

e2e_start_display 800 600 || exit 1
dir=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat Gimbly3D.txt data)
printf '[video]\nwidth = 800\nheight = 600\nbpp = 32\nwindow = 1\n[sound]\nenabled = 0\n' \
    >"$dir/Gimbly3D.ini"

# Files in a folder of the program's matching a pattern, waiting up to 30 s for
# COUNT of them (a figure picture or an export takes seconds under the sanitizers
# on a loaded machine).
wait_files() {
    local pattern=$1 count=$2
    for _ in $(seq 1 300); do
        [ "$(compgen -G "$pattern" | wc -l)" -ge "$count" ] && return 0
        sleep 0.1
    done
    return 1
}
size_of() { identify -format '%w %h' "$1" 2>/dev/null; }
alpha_at() { convert "$1" -format "%[fx:round(255*p{$2,$3}.a)]" info: 2>/dev/null; }
opaque_share() { convert "$1" -alpha extract -format "%[fx:mean]" info: 2>/dev/null; }
dated() { [[ "$1" =~ ^gimbly3d-[0-9]{8}-[0-9]{6}\.png$ ]]; }
decodes_as_rgb() { [ "$(identify -format '%[channels]' "$1" 2>/dev/null)" = srgb ]; }

e2e_launch "$dir"
win=$(e2e_window_of "$E2E_PID" 30)
e2e_check "the program opens a window" [ -n "$win" ]
[ -n "$win" ] || { e2e_finish; exit 1; }
e2e_check "the main menu is drawn" e2e_wait_menu "$win" 60
sleep 1

e2e_key "$win" F12
e2e_check "F12 on the main menu saves a screenshot" wait_files "$dir/screenshots/gimbly3d-*.png" 1
shot=$(compgen -G "$dir/screenshots/gimbly3d-*.png" | head -n 1)
e2e_check "named by date and time" dated "$(basename "$shot")"
e2e_check "the screenshot is the window's size" [ "$(size_of "$shot")" = "800 600" ]
e2e_check "the screenshot is an RGB picture" decodes_as_rgb "$shot"

e2e_key "$win" Return
e2e_check "Return on New Game enters the editor" e2e_wait_editor 60
sleep 1
e2e_key "$win" F12
e2e_check "F12 in the editor saves another" wait_files "$dir/screenshots/gimbly3d-[0-9]*.png" 2

xdotool windowfocus --sync "$win" 2>/dev/null
xdotool keydown shift; sleep 0.15; xdotool keydown F12; sleep 0.15; xdotool keyup F12; sleep 0.1; xdotool keyup shift
e2e_check "Shift+F12 saves the figure alone" wait_files "$dir/screenshots/gimbly3d-figure-*.png" 1
figure=$(compgen -G "$dir/screenshots/gimbly3d-figure-*.png" | head -n 1)
e2e_check "the figure picture is twice the window's size" [ "$(size_of "$figure")" = "1600 1200" ]
e2e_check "its corners are transparent" [ "$(alpha_at "$figure" 0 0)" = 0 -a "$(alpha_at "$figure" 1599 1199)" = 0 ]
e2e_check "the figure in its middle is opaque" [ "$(alpha_at "$figure" 800 600)" = 255 ]
share=$(opaque_share "$figure")
e2e_check "the figure covers part of it ($share)" awk -v s="$share" 'BEGIN { exit !(s > 0.03 && s < 0.6) }'

e2e_key "$win" F9
# A single player is called "Player".
e2e_check "F9 exports the figure" wait_files "$dir/exports/Player-*.glb" 1
glb=$(compgen -G "$dir/exports/Player-*.glb" | head -n 1)
e2e_check "assimp reads the export's meshes" grep -Eq '^Meshes: +[1-9]' <(assimp info "$glb" -r 2>/dev/null)
e2e_check "no temporary files are left" [ -z "$(find "$dir/screenshots" "$dir/exports" -name '*.tmp*')" ]

e2e_key "$win" Escape
sleep 1
e2e_key "$win" Up Return
e2e_wait_exit "$E2E_PID" 20
e2e_check "the program ends with 0" [ "$RC" = 0 ]
e2e_check "no toolkit errors logged" [ ! -e "$dir/ZUX Error Log.txt" ]
e2e_finish
