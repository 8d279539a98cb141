#!/usr/bin/env bash
# Leaving the real program from outside: signals, a destroyed window and the
# emergency-exit keys end it normally with the settings written; video
# settings that cannot work are refused and the working ones written back.
dist=$1
source "$(dirname "$0")/lib.sh"
e2e_start_display 1024 768 || exit 1

setting() { sed -n "s/^$2 = //p" "$1/Gimbly3D.ini"; }

# The program from a scratch folder with a given settings file, up to its menu.
start() {  # settings-text
    local dir
    dir=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat data Gimbly3D.txt)
    printf '%b' "$1" >"$dir/Gimbly3D.ini"
    e2e_launch "$dir"
    WIN=$(e2e_window_of "$E2E_PID" 20) || WIN=""
    DIR=$dir
    # Its signal handlers are in place once it draws; a sanitized build is slow.
    [ -n "$WIN" ] && e2e_wait_menu "$WIN" 60
}

for signal in TERM INT HUP; do
    start '[network]\nPlayerName = Sig\n'
    kill -s "$signal" "$E2E_PID"
    e2e_wait_exit "$E2E_PID" 15
    e2e_check "SIG$signal ends the program with 0" [ "$RC" = 0 ]
    e2e_check "SIG$signal writes the settings" [ "$(setting "$DIR" window)" != "" ]
    e2e_check "SIG$signal keeps the name" [ "$(setting "$DIR" PlayerName)" = Sig ]
done

# A window destroyed from outside: the program notices at its next frame.
start '[video]\nwindow = 1\n'
[ -n "$WIN" ] && xdotool windowclose "$WIN"
e2e_wait_exit "$E2E_PID" 15
e2e_check "a destroyed window ends the program with 0" [ "$RC" = 0 ]
e2e_check "a destroyed window still writes the settings" [ "$(setting "$DIR" window)" = 1 ]

# The emergency-exit keys no longer freeze it: it still answers a signal.
start ''
[ -n "$WIN" ] && e2e_key "$WIN" ctrl+alt+End
sleep 1
kill -s TERM "$E2E_PID"
e2e_wait_exit "$E2E_PID" 15
e2e_check "Ctrl+Alt+End leaves the program running and answering" [ "$RC" = 0 ]

# Sizes and depths that crash the driver are refused; what opened is written back.
for bad in 'width = 99999\nheight = 99999\nwindow = 1' 'width = -5\nheight = 0\nbpp = 7\nwindow = 1'; do
    start "[video]\n$bad\n"
    e2e_check "refused video settings still open a window ($bad)" [ -n "$WIN" ]
    e2e_check "the refusal is explained" grep -q "Refused video settings" "$DIR/stderr.txt"
    kill -s TERM "$E2E_PID"
    e2e_wait_exit "$E2E_PID" 15
    e2e_check "and the program ends normally" [ "$RC" = 0 ]
    e2e_check "the desktop width is written back" [ "$(setting "$DIR" width)" = 1024 ]
    e2e_check "the desktop height is written back" [ "$(setting "$DIR" height)" = 768 ]
    e2e_check "a depth that works is written back" [ "$(setting "$DIR" bpp)" = 32 ]
done

# A settings file that cannot be written (its folder went away meanwhile) is
# reported on the way out, and the program still ends.
dir=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat data Gimbly3D.txt)
mkdir "$dir/sub"
e2e_launch "$dir" -config sub/Gimbly3D.ini
win=$(e2e_window_of "$E2E_PID" 60) || win=""
e2e_check "the program with -config sub/Gimbly3D.ini opens" [ -n "$win" ]
[ -n "$win" ] && e2e_wait_menu "$win" 60
rm -rf "$dir/sub"
kill -s TERM "$E2E_PID"
e2e_wait_exit "$E2E_PID" 15
e2e_check "an unwritable settings file is reported" grep -q "Unable to save the settings: Unable to write" "$dir/stderr.txt"

e2e_finish
