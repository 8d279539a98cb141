#!/usr/bin/env bash
# A multiplayer game of the real program: one host and two joining copies on
# one private Xvfb, driven through the menus; every screen must show all three
# players and figures, and a body chosen on one copy must show on the others.
# The first to join tries a port where nobody listens first (a message, then
# the menu again) and then finds the host with Find Games.
# Usage: multiplayer_test.sh DIST_DIR
dist=$(cd "${1:?usage: multiplayer_test.sh DIST_DIR}" && pwd) || exit 1
source "$(dirname "$0")/lib.sh"
# The whole run is bounded; lib.sh's trap kills every copy and the display.
# The watchdog keeps no output open, so a sleep it leaves behind holds nobody.
( exec >/dev/null 2>&1; sleep 240; kill -TERM $$ ) &
E2E_PIDS+=("$!")
e2e_start_display 1920 1080 || exit 1
port=$((20000 + $$ % 20000))
discovery=$((port + 1))
closed=$((port + 2))  # nobody listens there

# A working folder for one copy with its own settings file.
copy_dir() {  # name [remote port]
    local d
    d=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat Gimbly3D.txt data)
    cat >"$d/Gimbly3D.ini" <<INI
[video]
width = 640
height = 480
bpp = 32
window = 1

[sound]
enabled = 0

[network]
PlayerName = $1
LocalServerPort = $port
RemoteServerAddress = 127.0.0.1
RemoteServerPort = ${2:-$port}
DiscoveryPort = $discovery
DiscoveryAddress = 127.255.255.255
INI
    echo "$d"
}

KNOWN_WINDOWS=" "
# Starts a copy and places its window at column COLUMN; sets WIN.
start_copy() {  # dir column
    e2e_launch "$1"
    local w _
    WIN=""
    for _ in $(seq 1 200); do
        for w in $(xdotool search --name '^gimbly3d$' 2>/dev/null); do
            case "$KNOWN_WINDOWS" in *" $w "*) continue ;; esac
            local size
            size=$(xdotool getwindowgeometry "$w" 2>/dev/null | awk '/Geometry/ {split($2, a, "x"); print a[1] * a[2]}')
            [ -n "$size" ] && [ "$size" -ge 300000 ] && WIN=$w
        done
        [ -n "$WIN" ] && break
        sleep 0.1
    done
    [ -n "$WIN" ] || return 1
    KNOWN_WINDOWS="$KNOWN_WINDOWS$WIN "
    xdotool windowmove "$WIN" $(($2 * 640)) 0
    # Loading the content comes first: slower on a busy machine or a sanitizer build.
    e2e_wait_menu "$WIN" 60
    sleep 0.5
}

# Saves the screen region of column COLUMN to FILE.
shot() {  # column file
    import -window root -crop "640x480+$(($1 * 640))+0" +repage "$2" 2>/dev/null
}
# Pixel rows holding exact white (the player list is printed in white) in the
# list band of a shot: below the toolbar (its icons hold white too; at 640 x 480
# it takes two rows) and right of the picker bar, which covers the start of
# every line. One line of text is about ten such rows.
list_pixels() {  # file
    convert "$1" -crop 170x60+130+100 +repage -alpha off -fill black +opaque "rgb(255,255,255)" \
        -fill white -opaque "rgb(255,255,255)" -colorspace gray -scale '1x60!' -threshold 0 \
        -format "%[fx:round(mean*h)]" info:
}
# Distinct colours in one third (0, 1, 2) of the figure band of a shot.
figure_colours() {  # file third
    convert "$1" -crop "170x220+$((130 + $2 * 170))+170" +repage -format "%k" info:
}

work=$(mktemp -d /tmp/gimbly-e2e-shots-XXXXXX)
E2E_DIRS+=("$work")

host=$(copy_dir Host)
start_copy "$host" 0 || { echo "host window missing"; exit 1; }
HOST_WIN=$WIN
e2e_key "$HOST_WIN" Down Return Return
sleep 1
e2e_key "$HOST_WIN" Return
sleep 3
e2e_key "$HOST_WIN" Tab  # the player list, closed when a game starts
sleep 0.5
shot 0 "$work/host_alone.png"
alone=$(list_pixels "$work/host_alone.png")
e2e_check "host lists its own player" [ "${alone:-0}" -ge 6 ]

# The message box is drawn alone on a cleared (black) screen.
message_box_shown() {  # column
    local black
    import -window root -crop "640x480+$(($1 * 640))+0" +repage "$work/column.png" 2>/dev/null
    black=$(convert "$work/column.png" -fx "(r + g + b == 0) ? 1 : 0" -format "%[fx:round(mean*w*h)]" info: 2>/dev/null)
    [ "${black:-0}" -gt 200000 ]
}
# The multiplayer menu with "Join Existing Game" highlighted: a strong blue band
# over the picture in that item's place (the second of three).
menu_shown() {
    local blue
    import -window root -crop "300x30+$(($1 * 640 + 30))+66" +repage "$work/band.png" 2>/dev/null
    blue=$(convert "$work/band.png" -fx "(b > 0.85 && r < 0.5 && g < 0.6) ? 1 : 0" \
        -format "%[fx:round(mean*w*h)]" info: 2>/dev/null)
    [ "${blue:-0}" -gt 4000 ]
}

names=(Host Ann Ben)
for i in 1 2; do
    remote=$port
    [ "$i" = 1 ] && remote=$closed
    dir=$(copy_dir "${names[$i]}" "$remote")
    start_copy "$dir" "$i" || { echo "window of ${names[$i]} missing"; exit 1; }
    JOIN_WIN[$i]=$WIN
    e2e_key "$WIN" Down Return Down Return
    sleep 1
    e2e_key "$WIN" Return
    if [ "$i" = 1 ]; then
        # Nobody listens on the closed port: ENet gives up, a message says so.
        waited=0
        until message_box_shown 1 || [ "$waited" -ge 15 ]; do sleep 1; waited=$((waited + 1)); done
        e2e_check "a join to a closed port ends with a message ($waited s)" message_box_shown 1
        e2e_key "$WIN" Return
        sleep 1
        e2e_check "and returns to the multiplayer menu" menu_shown 1
        # Join again, this time through Find Games: the host's row fills in its
        # address and port (her settings still name the closed one, so the
        # three-player screens below show that it did).
        e2e_key "$WIN" Return
        sleep 1
        e2e_key "$WIN" F3
        sleep 3
        xdotool mousemove --sync $((640 + 320)) 256; sleep 0.3
        xdotool mousedown 1; sleep 0.2; xdotool mouseup 1
        sleep 0.5
        e2e_key "$WIN" Return
    fi
    sleep 4
    e2e_key "$WIN" Tab
done
xdotool mousemove 1900 1000
sleep 2

for i in 0 1 2; do
    shot "$i" "$work/joined_$i.png"
    listed=$(list_pixels "$work/joined_$i.png")
    e2e_check "${names[$i]}'s screen lists three players ($listed text rows vs $alone for one)" \
        [ "${listed:-0}" -ge $((alone * 5 / 2)) ]
    for third in 0 1 2; do
        colours=$(figure_colours "$work/joined_$i.png" "$third")
        e2e_check "${names[$i]}'s screen shows figure $((third + 1)) ($colours colours)" [ "${colours:-0}" -gt 30 ]
    done
done

# Ann picks the second body (the green one) from her picker bar; her figure,
# the middle one, turns green on the host's and on Ben's screen.
# Figures stand about 158 pixels apart around x 226, 384 and 542, centred right of the picker bar.
green_pixels() {  # file x width
    convert "$1" -crop "${3}x220+${2}+170" +repage \
        -fx "(g > r + 0.15 && g > b + 0.15) ? 1 : 0" -format "%[fx:round(mean*w*h)]" info:
}
shot 0 "$work/before_host.png"
shot 2 "$work/before_ben.png"
host_green=$(green_pixels "$work/before_host.png" 330 110)
ben_green=$(green_pixels "$work/before_ben.png" 330 110)
e2e_check "no green figure before the choice" [ "$host_green" -lt 50 -a "$ben_green" -lt 50 ]
xdotool mousemove --sync $((640 + 60)) 290; sleep 0.5
xdotool mousedown 1; sleep 0.3; xdotool mouseup 1
sleep 0.5
xdotool mousemove 1900 1000
sleep 2
for i in 0 1 2; do shot "$i" "$work/after_$i.png"; done
for i in 0 1 2; do
    e2e_check "Ann's new body shows on ${names[$i]}'s screen" [ "$(green_pixels "$work/after_$i.png" 330 110)" -gt 500 ]
    left=$(green_pixels "$work/after_$i.png" 170 110)
    right=$(green_pixels "$work/after_$i.png" 490 110)
    e2e_check "the other figures keep their body on ${names[$i]}'s screen" [ "$left" -lt 50 -a "$right" -lt 50 ]
done
[ -n "${KEEP_SHOTS:-}" ] && cp "$work"/*.png "$KEEP_SHOTS"/

e2e_finish
