#!/usr/bin/env bash
# Started from another folder, through a link, the program finds its files
# beside its executable and keeps writing there, as in its own folder; a
# relative --config still means the folder it was started from.
dist=$1
source "$(dirname "$0")/lib.sh"
e2e_start_display 1024 768 || exit 1

game=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat Gimbly3D.txt data)
elsewhere=$(mktemp -d /tmp/gimbly-elsewhere-XXXXXX)
E2E_DIRS+=("$elsewhere")
mkdir "$elsewhere/bin"
ln -s "$game/gimbly3d" "$elsewhere/bin/gimbly"
settings='[video]\nwidth = 640\nheight = 480\nbpp = 32\nwindow = 1\n[sound]\nenabled = 0\n'

# Starts the linked program from the folder `elsewhere`; sets E2E_PID.
start_elsewhere() {
    e2e_start_program "$elsewhere" "$elsewhere" bin/gimbly "$@"
}
# Waits for the main menu and leaves by Exit; sets MENU and RC.
menu_then_exit() {
    local win
    MENU=no
    win=$(e2e_window_of "$E2E_PID" 30) || {
        echo "no window; the program said:"; grep -v ALSA "$elsewhere/stderr.txt" | tail -n 5
        RC=none; return 1
    }
    e2e_wait_menu "$win" 30 && MENU=yes
    e2e_key "$win" Up Return
    e2e_wait_exit "$E2E_PID" 20
}

printf "$settings" >"$game/Gimbly3D.ini"
start_elsewhere
menu_then_exit
e2e_check "started through a link from another folder, it reaches the main menu" [ "$MENU" = yes ]
e2e_check "it ends with 0" [ "$RC" = 0 ]
e2e_check "its settings file beside the program is written back" grep -q "^PlayerName = " "$game/Gimbly3D.ini"
e2e_check "the window setting was read from there" grep -qx "window = 1" "$game/Gimbly3D.ini"
e2e_check "nothing is written in the folder it was started from" \
    [ -z "$(cd "$elsewhere" && ls | grep -v -e '^bin$' -e '^stdout.txt$' -e '^stderr.txt$')" ]
e2e_check "no toolkit errors (the readme, the fonts and the content were found)" \
    [ ! -e "$game/ZUX Error Log.txt" ]

# A relative --config names a file in the starting folder.
mkdir "$elsewhere/conf"
printf "$settings" >"$elsewhere/conf/mine.ini"
rm -f "$game/Gimbly3D.ini"
start_elsewhere --config conf/mine.ini
menu_then_exit
e2e_check "with --config conf/mine.ini it reaches the main menu" [ "$MENU" = yes ]
e2e_check "conf/mine.ini in the starting folder is written back" grep -q "^PlayerName = " "$elsewhere/conf/mine.ini"
e2e_check "no settings file beside the program" [ ! -e "$game/Gimbly3D.ini" ]
e2e_check "no conf/ folder beside the program" [ ! -e "$game/conf" ]

e2e_finish
