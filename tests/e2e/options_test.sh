#!/usr/bin/env bash
# The Options screen of the real program in a window, by the keyboard alone:
# Down to Options and Enter opens it, the volume lowered with Left and Enter
# is in the settings file at once; a larger window chosen there opens at once
# with the menu drawn again in it (everything the old screen held loaded
# again); Exit keeps both in the file.
dist=$1
source "$(dirname "$0")/lib.sh"

e2e_need_content "$dist"
e2e_start_display 1024 768 || exit 1
e2e_start_in_window "$dist" 800 600 "SoundVolume = 192\n"
e2e_check "the program opens a window" [ -n "$win" ]
[ -n "$win" ] || { e2e_finish; exit 1; }
e2e_wait_menu "$win" 60
sleep 0.5

# The Options panel's title bar is the only opaque (3, 3, 255) over the menu.
wait_panel() {
    for _ in $(seq 1 40); do
        [ "$(e2e_count_colour 3,3,255)" -gt 5000 ] && return 0
        sleep 0.25
    done
    return 1
}
# Waits up to SECONDS for the settings file to hold the line.
wait_setting() {
    local line=$1 secs=${2:-10}
    for _ in $(seq 1 $((secs * 4))); do
        grep -qx "$line" "$dir/Gimbly3D.ini" && return 0
        sleep 0.25
    done
    return 1
}

e2e_key "$win" Down Down Return        # Options, between Multiplayer and Help
e2e_check "Down, Down, Enter opens Options" wait_panel
e2e_key "$win" Down Down Down Down     # Player Name, Screen, Resolution, Sound: Volume
e2e_key "$win" Left Left Left          # 192 - 3 x 16
e2e_key "$win" Return
e2e_check "OK writes the lower volume at once" wait_setting "SoundVolume = 144"
e2e_check "and the interface size (Auto)" wait_setting "InterfaceScale = 0"
e2e_wait_menu "$win" 20
e2e_check "the menu is back" e2e_menu_shown "$win"

e2e_key "$win" Return                  # Options again (the menu stays on it)
e2e_check "Enter opens Options again" wait_panel
e2e_key "$win" Down Down Right         # Resolution: the next size, 1024 x 768
e2e_key "$win" Return
e2e_check "the new size is written" wait_setting "width = 1024"
grown=no
for _ in $(seq 1 80); do
    win=$(e2e_window_of "$E2E_PID" 5) || win=""
    [ -n "$win" ] && xdotool getwindowgeometry "$win" 2>/dev/null | grep -q "Geometry: 1024x768" && { grown=yes; break; }
    sleep 0.25
done
e2e_check "the window opens at 1024 x 768 at once" [ "$grown" = yes ]
e2e_check "the menu is drawn again in it (its textures loaded again)" e2e_wait_menu "$win" 60
e2e_check "the program runs on" kill -0 "$E2E_PID"

e2e_key "$win" Down Down Return        # from Options past Help: Exit
e2e_wait_exit "$E2E_PID" 20
e2e_check "Exit ends the program with 0" [ "$RC" = 0 ]
e2e_check "the settings keep the lower volume" grep -qx "SoundVolume = 144" "$dir/Gimbly3D.ini"
e2e_check "and the new size" grep -qx "height = 768" "$dir/Gimbly3D.ini"
e2e_check "and the window" grep -qx "window = 1" "$dir/Gimbly3D.ini"
e2e_check "no toolkit errors logged" [ ! -e "$dir/ZUX Error Log.txt" ]
e2e_finish
