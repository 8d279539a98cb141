#!/usr/bin/env bash
# Screenshots of the real program for the README: the main menu, the editor
# with a dressed figure, and a multiplayer game of three dressed figures,
# each driven through the program's own screens under a private Xvfb; and
# the contact sheets of the whole wardrobe, drawn with the program's figure
# code into docs/content/.
# Usage: take.sh DIST_DIR OUT_DIR   (make screenshots)
set -u
dist=$(cd "${1:?usage: take.sh DIST_DIR OUT_DIR}" && pwd) || exit 1
out=${2:?usage: take.sh DIST_DIR OUT_DIR}
mkdir -p "$out" && out=$(cd "$out" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/e2e/lib.sh"

# Menu and editor at 800x600; the game at 1024x600, where the first of the
# three figures stands clear of the picker bar.
W=800
H=600
e2e_start_display $((1024 * 3)) $H || exit 1

# The wardrobe's contact sheets: every body, and every part on every body.
build=$(dirname "$dist")
cmake --build "$build" --target gimbly-contact-sheets >/dev/null || exit 1
mkdir -p "$root/docs/content"
"$build/tools/content/gimbly-contact-sheets" "$dist" "$root/docs/content" || exit 1
echo "wrote the contact sheets in $root/docs/content"

# The program's screens from here on: a copy that hangs ends the run.
( exec >/dev/null 2>&1; sleep 300; kill -TERM $$ ) &
E2E_PIDS+=("$!")
port=$((20000 + $$ % 20000))
# The on-screen log shows each message this long (seconds); shots wait it out.
LOG_SECONDS=13

copy_dir() {  # player name
    local d
    d=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat Gimbly3D.txt data)
    printf '[video]\nwidth = %s\nheight = %s\nbpp = 32\nwindow = 1\n[sound]\nenabled = 0\n[network]\nPlayerName = %s\nLocalServerPort = %s\nRemoteServerAddress = 127.0.0.1\nRemoteServerPort = %s\n' \
        "$W" "$H" "$1" "$port" "$port" >"$d/Gimbly3D.ini"
    echo "$d"
}

KNOWN=" "
# Starts a copy in DIR and moves its window to column COLUMN; sets WIN.
start_copy() {  # dir column
    e2e_launch "$1"
    local w size _
    WIN=""
    for _ in $(seq 1 300); do
        for w in $(xdotool search --name '^gimbly3d$' 2>/dev/null); do
            case "$KNOWN" in *" $w "*) continue ;; esac
            size=$(xdotool getwindowgeometry "$w" 2>/dev/null | awk '/Geometry/ {split($2, a, "x"); print a[1] * a[2]}')
            [ -n "$size" ] && [ "$size" -ge $((W * H)) ] && WIN=$w
        done
        [ -n "$WIN" ] && break
        sleep 0.1
    done
    [ -n "$WIN" ] || { echo "no window for $1" >&2; return 1; }
    KNOWN="$KNOWN$WIN "
    xdotool windowmove "$WIN" $(($2 * W)) 0
    e2e_wait_menu "$WIN" 30 || { echo "no main menu for $1" >&2; return 1; }
}

click() {  # x y
    xdotool mousemove --sync "$1" "$2"; sleep 0.3
    xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep 0.5
}

# The editor's layout at a height of 600: toolbar buttons 36 pixels apart on row 38;
# the picker's slots start at row 100, 128 high for bodies (three shown) and
# 96 for parts (four shown, the first being "none"); Down scrolls by one.
CATEGORIES=(character eyes ears nose mouth eyebrows moustache feet hat)
declare -A SCROLL
pick() {  # column category entry (parts: 0 is none, 1 the first)
    local x0=$(($1 * W)) k thumb visible scroll slot
    for k in "${!CATEGORIES[@]}"; do [ "${CATEGORIES[$k]}" = "$2" ] && break; done
    click $((x0 + 20 + 36 * k)) 38
    if [ "$2" = character ]; then thumb=128; visible=3; else thumb=96; visible=4; fi
    scroll=${SCROLL[$1.$2]:-0}
    while [ $(($3 - scroll)) -ge "$visible" ]; do
        click $((x0 + 64)) 578
        scroll=$((scroll + 1))
    done
    SCROLL[$1.$2]=$scroll
    slot=$(($3 - scroll))
    click $((x0 + 64)) $((100 + slot * (thumb + 2) + thumb / 2))
}

dress() {  # column body eyes ears nose mouth eyebrows moustache feet hat
    local column=$1 k=0 entry; shift
    for entry in "$@"; do
        pick "$column" "${CATEGORIES[$k]}" "$entry"
        k=$((k + 1))
    done
    xdotool mousemove $((column * W + W - 30)) $((H - 30))
}

shot() {  # column file
    import -window root -crop "${W}x${H}+$(($1 * W))+0" +repage -strip \
        -define png:compression-level=9 "$out/$2" 2>/dev/null
    echo "wrote $out/$2"
}

# The main menu, with the loading messages gone and New Game highlighted.
dir=$(copy_dir Solo)
start_copy "$dir" 0 || exit 1
xdotool mousemove 200 300
sleep "$LOG_SECONDS"
shot 0 main-menu.png

# The editor: the Pear with glasses, floppy ears, a carrot nose, a big grin,
# bushy eyebrows, a curly moustache, boots and a propeller cap.
e2e_key "$WIN" Return
sleep 2
#      body eyes ears nose mouth brows moust feet hat
dress 0 4    5    5    3    2     2     5     3    6
sleep "$LOG_SECONDS"
shot 0 editor.png
e2e_key "$WIN" Escape
sleep 1
e2e_key "$WIN" Up Return
e2e_wait_exit "$E2E_PID" 20

# Multiplayer: a host and two players who join it, each dressed differently.
# (The X server hands the ended copy's window numbers out again.)
SCROLL=()
KNOWN=" "
W=1024
host=$(copy_dir Host)
start_copy "$host" 0 || exit 1
e2e_key "$WIN" Down Return Return
sleep 1
e2e_key "$WIN" Return
sleep 3
for i in 1 2; do
    names=(Host Ann Ben)
    d=$(copy_dir "${names[$i]}")
    start_copy "$d" "$i" || exit 1
    e2e_key "$WIN" Down Return Down Return
    sleep 1
    e2e_key "$WIN" Return
    sleep 4
done
#      body eyes ears nose mouth brows moust feet hat
dress 0 0    1    1    2    1     1     1     1    1
dress 1 1    2    2    1    2     3     0     4    4
dress 2 3    3    4    4    3     4     3     2    5
sleep "$LOG_SECONDS"
shot 0 multiplayer.png
