#!/usr/bin/env bash
# Start-up and shut-down of the real program: failure paths, the settings
# file and the -config option, driven under a private Xvfb.
dist=$1
source "$(dirname "$0")/lib.sh"
e2e_start_display 1280 1024 || exit 1

# With no data/ the catalogue load fails on the first image; the message box
# shows until Enter, then the settings are written and the program ends with 1.
run_without_data() {  # dir args...
    local dir=$1; shift
    e2e_launch "$dir" "$@"
    local win
    win=$(e2e_window_of "$E2E_PID" 20) || {
        echo "no window; the program said:"; grep -v ALSA "$dir/stderr.txt" | tail -n 5
        RC=none; return 1
    }
    sleep 2
    BOX_PIXELS=$(e2e_count_colour 3,3,255)
    e2e_key "$win" Return
    e2e_wait_exit "$E2E_PID" 15
}

dir=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat)
run_without_data "$dir"
e2e_check "message box title bar shown for the load error" [ "${BOX_PIXELS:-0}" -gt 100 ]
e2e_check "exit code 1 after a failed catalogue load" [ "$RC" = 1 ]
e2e_check "the load error is on standard error" grep -q "menuback" "$dir/stderr.txt"
e2e_check "settings written on the way out" [ -f "$dir/Gimbly3D.ini" ]
for key in width height bpp window enabled SoundVolume PlayerName LocalServerPort \
           RemoteServerAddress RemoteServerPort; do
    e2e_check "settings hold $key" grep -q "^$key = " "$dir/Gimbly3D.ini"
done
e2e_check "width from the 1280x1024 desktop" grep -qx "width = 1280" "$dir/Gimbly3D.ini"
e2e_check "height from the 1280x1024 desktop" grep -qx "height = 1024" "$dir/Gimbly3D.ini"

# The catalogues load behind the menu: one that fails there ends the menu, the
# error box says why, and the program ends with 1, as when the load fails
# before the menu.
dir=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat)
mkdir "$dir/data"
for f in "$dist"/data/*; do ln -s "$f" "$dir/data/"; done
rm "$dir/data/eyes.ini"
printf '[info]\ncount = 0\n' >"$dir/data/eyes.ini"
run_without_data "$dir"
e2e_check "message box shown for a catalogue that fails behind the menu" [ "${BOX_PIXELS:-0}" -gt 100 ]
e2e_check "exit code 1 after a catalogue fails behind the menu" [ "$RC" = 1 ]
e2e_check "that load error is on standard error" grep -q "No eyes found in eyes.ini" "$dir/stderr.txt"
e2e_check "settings written after a catalogue fails behind the menu" [ -f "$dir/Gimbly3D.ini" ]

# -config in either case, the second option wins, a trailing one is harmless.
for args in "-config other.ini" "-CONFIG other.ini" "-config first.ini -config other.ini"; do
    dir=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat)
    run_without_data "$dir" $args
    e2e_check "$args writes other.ini" [ -f "$dir/other.ini" ]
    e2e_check "$args leaves Gimbly3D.ini alone" [ ! -e "$dir/Gimbly3D.ini" ]
    e2e_check "$args does not write first.ini" [ ! -e "$dir/first.ini" ]
done
dir=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat)
run_without_data "$dir" -config
e2e_check "a trailing -config is harmless (the load failure still exits 1)" [ "$RC" = 1 ]
e2e_check "a trailing -config writes Gimbly3D.ini" [ -f "$dir/Gimbly3D.ini" ]

# A window value of 5 opens a window and is written back as 1; unknown keys survive.
dir=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat)
printf '[video]\nwindow = 5\nwidth = 640\nheight = 480\nfancy = 7\n[mine]\ncolour = green\n' \
    >"$dir/Gimbly3D.ini"
run_without_data "$dir"
e2e_check "window 5 written back as 1" grep -qx "window = 1" "$dir/Gimbly3D.ini"
e2e_check "unknown key survives" grep -qx "fancy = 7" "$dir/Gimbly3D.ini"
e2e_check "unknown section survives" grep -qx "colour = green" "$dir/Gimbly3D.ini"
e2e_check "640 wide as configured" grep -qx "width = 640" "$dir/Gimbly3D.ini"

# A missing main datafile: the platform message box, exit code 1, nothing written.
dir=$(e2e_workdir "$dist" gimbly3d ZUX.dat)
e2e_launch "$dir"
msg=$(e2e_wait_xmessage 15)
e2e_check "platform message names Gimbly3D.dat" grep -q "Unable to load Gimbly3D.dat" <<<"$msg"
e2e_close_xmessage
e2e_wait_exit "$E2E_PID" 15
e2e_check "exit code 1 without the main datafile" [ "$RC" = 1 ]
e2e_check "nothing written without the main datafile" [ ! -e "$dir/Gimbly3D.ini" ]

# A toolkit error (the readme missing when Help opens it) is appended to the
# error log with its date, and the shut-down tells the user where to look.
dir=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat data)
printf '[video]\nwindow = 1\nwidth = 800\nheight = 600\n[sound]\nenabled = 0\n' >"$dir/Gimbly3D.ini"
printf 'Mon Jan  1 00:00:00 2024\n>an older entry\n\n' >"$dir/ZUX Error Log.txt"
missing_line='>ZUX_LoadFileToListBox: The file "Gimbly3D.txt" could not be opened as "r".'
e2e_launch "$dir"
win=$(e2e_window_of "$E2E_PID" 20)
e2e_wait_menu "$win" 60              # a sanitized build loads slowly
e2e_key "$win" Down Down Down Return  # Help: the viewer reports the missing file
for _ in $(seq 1 60); do
    grep -qxF "$missing_line" "$dir/ZUX Error Log.txt" && break
    sleep 0.5
done
sleep 1
e2e_key "$win" Return                # close "Error reading Gimbly3D.txt"
e2e_wait_menu "$win" 30
e2e_key "$win" Down Return           # Exit
msg=$(e2e_wait_xmessage 15)
e2e_check "shut-down names the error log" grep -q 'ZUX generated 1 or more error messages, view "ZUX Error Log.txt" for details' <<<"$msg"
e2e_close_xmessage
e2e_wait_exit "$E2E_PID" 15
e2e_check "exit code 0 after a logged error" [ "$RC" = 0 ]
e2e_check "older log entries kept" grep -qx ">an older entry" "$dir/ZUX Error Log.txt"
e2e_check "the error is appended" grep -qxF "$missing_line" "$dir/ZUX Error Log.txt"
e2e_check "the entry is dated" grep -qE '^[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9:]{8} [0-9]{4}$' \
    <(grep -xF -B1 "$missing_line" "$dir/ZUX Error Log.txt" | head -n 1)

# Without a display Allegro cannot start: a clear error and exit code 1, no crash.
dir=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat)
(cd "$dir" && env -u DISPLAY ./gimbly3d >out.txt 2>err.txt; echo $? >rc.txt)
e2e_check "no display gives exit code 1" [ "$(cat "$dir/rc.txt")" = 1 ]
e2e_check "no display explains itself" grep -q "Unable to initialise Allegro: no display was found" "$dir/err.txt"

e2e_finish
