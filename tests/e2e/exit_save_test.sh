#!/usr/bin/env bash
# Settings that cannot be written at exit: leaving by Exit shows the error in
# the toolkit's error box (the warning sign on its button) while the screen is
# still there, and the program ends only once the user closes it; stderr has
# the reason too.
dist=$1
source "$(dirname "$0")/lib.sh"
e2e_start_display 800 600 || exit 1

dir=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat data Gimbly3D.txt)
mkdir "$dir/sub"
printf '[video]\nwindow = 1\n[sound]\nenabled = 0\n' >"$dir/sub/Gimbly3D.ini"
e2e_launch "$dir" --config sub/Gimbly3D.ini
win=$(e2e_window_of "$E2E_PID" 60) || win=""
e2e_check "the program opens its window" [ -n "$win" ]
[ -n "$win" ] && e2e_wait_menu "$win" 60

rm -rf "$dir/sub"  # the settings' folder goes away while the menu is up
e2e_key "$win" Up Return  # Exit

# The box alone on the screen: its title bar (3, 3, 255), which the menu
# has none of, and the warning sign's yellow (255, 218, 48).
shown=no
for _ in $(seq 1 40); do
    if [ "$(e2e_count_colour 3,3,255)" -gt 1000 ] && [ "$(e2e_count_colour 255,218,48)" -gt 100 ]; then
        shown=yes; break
    fi
    kill -0 "$E2E_PID" 2>/dev/null || break
    sleep 0.25
done
e2e_check "an error box with the warning sign is shown" [ "$shown" = yes ]
sleep 1
e2e_check "the program waits for it" kill -0 "$E2E_PID"
e2e_check "stderr has the reason" grep -q "Unable to save the settings: Unable to write" "$dir/stderr.txt"

e2e_key "$win" Return
e2e_wait_exit "$E2E_PID" 20
e2e_check "closing the box ends the program with 0" [ "$RC" = 0 ]

e2e_finish
