#!/usr/bin/env bash
# Chat between two real copies on one private Xvfb: a host and a joining
# client, driven through the menus with xdotool. The client presses T, types a
# line and Enter; the line shows as "Ann: ..." in both copies' gimbly3d.log,
# after the local time.
# Usage: chat_test.sh DIST_DIR
dist=$(cd "${1:?usage: chat_test.sh DIST_DIR}" && pwd) || exit 1
source "$(dirname "$0")/lib.sh"
# Bounded: lib.sh's trap kills both copies and the display.
( exec >/dev/null 2>&1; sleep 180; kill -TERM $$ ) &
E2E_PIDS+=("$!")
e2e_start_display 1280 480 || exit 1
port=$((20000 + ($$ + 7919) % 20000))

# A scratch folder for one copy, with its settings: a 640 x 480 window.
player_dir() {  # name
    local d
    d=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat Gimbly3D.txt data)
    printf '[video]\nwidth = 640\nheight = 480\nbpp = 32\nwindow = 1\n\n[sound]\nenabled = 0\n\n' >"$d/Gimbly3D.ini"
    printf '[network]\nPlayerName = %s\nLocalServerPort = %s\nRemoteServerAddress = 127.0.0.1\nRemoteServerPort = %s\n' \
        "$1" "$port" "$port" >>"$d/Gimbly3D.ini"
    echo "$d"
}

# The window of the copy just started: the only one on the display, or for
# a second copy the 640 x 480 window that is not the first's.
window_besides() {  # first-window-or-empty
    local w _
    for _ in $(seq 1 200); do
        for w in $(xdotool search --name '^gimbly3d$' 2>/dev/null); do
            [ "$w" = "$1" ] && continue
            xdotool getwindowgeometry "$w" 2>/dev/null | grep -q 'Geometry: 640x480' && { echo "$w"; return 0; }
        done
        sleep 0.1
    done
    return 1
}

# Waits up to SECONDS for FILE to hold a line matching the pattern.
wait_for_line() {  # file pattern seconds
    local _
    for _ in $(seq 1 $(($3 * 4))); do
        grep -qE "$2" "$1" 2>/dev/null && return 0
        sleep 0.25
    done
    return 1
}

host=$(player_dir Host)
e2e_launch "$host"
HOST_WIN=$(window_besides "") || { echo "the host's window is missing"; exit 1; }
e2e_wait_menu "$HOST_WIN" 60
e2e_key "$HOST_WIN" Down Return Return   # Multiplayer, Host a New Game Server
sleep 1
e2e_key "$HOST_WIN" Return               # the host dialog as the settings fill it
e2e_check "the host serves a game" wait_for_line "$host/gimbly3d.log" "^[0-9:]{8} Server started on port $port$" 15

ann=$(player_dir Ann)
e2e_launch "$ann"
ANN_WIN=$(window_besides "$HOST_WIN") || { echo "Ann's window is missing"; exit 1; }
xdotool windowmove "$ANN_WIN" 640 0
e2e_wait_menu "$ANN_WIN" 60
e2e_key "$ANN_WIN" Down Return Down Return   # Multiplayer, Join Existing Game
sleep 1
e2e_key "$ANN_WIN" Return                    # the join dialog as the settings fill it
e2e_check "Ann joins the host's game" wait_for_line "$host/gimbly3d.log" "^[0-9:]{8} Ann has joined the game$" 20
sleep 1

# The pointer over the sky of Ann's window, not over her picker (where T is a letter).
xdotool mousemove --sync $((640 + 400)) 300
e2e_key "$ANN_WIN" t
sleep 0.5
xdotool type --delay 80 "hello, Host"
sleep 0.3
e2e_key "$ANN_WIN" Return

line='^[0-2][0-9]:[0-5][0-9]:[0-5][0-9] Ann: hello, Host$'
e2e_check "the host's gimbly3d.log has Ann's line after the time" wait_for_line "$host/gimbly3d.log" "$line" 15
e2e_check "so has Ann's own" wait_for_line "$ann/gimbly3d.log" "$line" 10
e2e_check "the line is there once" [ "$(grep -cE "$line" "$host/gimbly3d.log")" = 1 ]

e2e_finish
