# Shared helpers for the end-to-end scripts: a private Xvfb display, the real
# program in a scratch folder, xdotool input, screenshots and clean-up.
# Usage: source lib.sh; e2e_start_display WIDTH HEIGHT; ... (clean-up is automatic)

set -u
E2E_PIDS=()
E2E_DIRS=()
E2E_FAILS=0
E2E_PASSES=0

E2E_XVFB=""
# Every scratch folder of the script lies in this one, made here in the
# script's own shell: folders made in a command substitution's subshell
# could not add themselves to E2E_DIRS and were left behind.
E2E_ROOT=$(mktemp -d /tmp/gimbly-e2e-XXXXXX)
E2E_DIRS+=("$E2E_ROOT")

e2e_cleanup() {
    for p in "${E2E_PIDS[@]}"; do kill -9 "$p" 2>/dev/null; done
    # A plain TERM lets Xvfb remove its lock file.
    [ -n "$E2E_XVFB" ] && { kill "$E2E_XVFB" 2>/dev/null; wait "$E2E_XVFB" 2>/dev/null; }
    for d in "${E2E_DIRS[@]}"; do rm -rf "$d"; done
}
trap e2e_cleanup EXIT

# Starts Xvfb on a free display number and exports DISPLAY. Xvfb picks the
# number itself (-displayfd), so scripts started together never share one.
e2e_start_display() {
    local w=$1 h=$2 numfile n
    numfile=$(mktemp /tmp/gimbly-display-XXXXXX)
    E2E_DIRS+=("$numfile")
    Xvfb -displayfd 3 -screen 0 "${w}x${h}x24" -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
    E2E_XVFB=$!
    for _ in $(seq 1 100); do
        n=$(head -n 1 "$numfile" 2>/dev/null)
        if [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1; then
            export DISPLAY=":$n"
            return 0
        fi
        kill -0 "$E2E_XVFB" 2>/dev/null || break
        sleep 0.1
    done
    echo "no X display" >&2
    return 1
}

# A scratch working folder with the given files of DIST linked in. The
# program itself is copied: it looks for its files beside its executable,
# and a link would lead it back to DIST.
e2e_workdir() {
    local dist=$1; shift
    local d
    mkdir -p "$E2E_ROOT"  # a script may have cleaned up between runs
    d=$(mktemp -d "$E2E_ROOT/work-XXXXXX")
    for f in "$@"; do
        if [ "$f" = gimbly3d ]; then cp "$dist/$f" "$d/$f"; else ln -s "$dist/$f" "$d/$f"; fi
    done
    echo "$d"
}

# Starts PROGRAM with ARGS in the folder DIR, its output going to
# OUT/stdout.txt and OUT/stderr.txt; sets E2E_PID. On a heavily loaded machine
# an Xvfb now and then refuses a connection for a moment, and the program then
# ends at once with "Unable to initialise Allegro": that start is retried.
# Usage: e2e_start_program DIR OUT PROGRAM ARGS...
e2e_start_program() {
    local dir=$1 out=$2 program=$3; shift 3
    local attempt
    for attempt in 1 2 3; do
        (cd "$dir" && exec "$program" "$@" >"$out/stdout.txt" 2>"$out/stderr.txt") &
        E2E_PID=$!
        E2E_PIDS+=("$E2E_PID")
        for _ in $(seq 1 10); do
            kill -0 "$E2E_PID" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$E2E_PID" 2>/dev/null || ! grep -q "Unable to initialise Allegro" "$out/stderr.txt"; then
            return 0
        fi
        echo "(the program could not reach the display; starting it again)"
    done
}

# Starts the program of a scratch folder there, its output beside it.
e2e_launch() {
    local dir=$1; shift
    e2e_start_program "$dir" "$dir" ./gimbly3d "$@"
}

# Ends the script at once, as failed, when DIST has no catalogues.
e2e_need_content() {
    [ -f "$1/data/characters.ini" ] && return 0
    echo "FAILED: $1/data holds no catalogues (build the dist tree first)"
    echo "0 passed, 1 failed"
    exit 1
}

# Starts the program of DIST in a scratch folder, in a window of W x H with
# sound off (SETTINGS: lines added at the settings file's end, in its [sound]
# section unless they start a section of their own), and waits for its
# window; sets dir and win (empty when none opened).
e2e_start_in_window() {
    local dist=$1 w=$2 h=$3 settings=${4:-}
    dir=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat Gimbly3D.txt data)
    printf '[video]\nwidth = %s\nheight = %s\nbpp = 32\nwindow = 1\n[sound]\nenabled = 0\n%b' \
        "$w" "$h" "$settings" >"$dir/Gimbly3D.ini"
    e2e_launch "$dir"
    win=$(e2e_window_of "$E2E_PID" 30) || win=""
}

# The program's drawing window, waiting up to SECONDS. Allegro sets no
# _NET_WM_PID, so each copy runs on a display of its own and the largest
# "gimbly3d" window there is its screen.
e2e_window_of() {
    local pid=$1 secs=${2:-20} w best size bestsize
    for _ in $(seq 1 $((secs * 10))); do
        best=""; bestsize=0
        for w in $(xdotool search --name '^gimbly3d$' 2>/dev/null); do
            size=$(xdotool getwindowgeometry "$w" 2>/dev/null | awk '/Geometry/ {split($2, a, "x"); print a[1] * a[2]}')
            [ -n "$size" ] && [ "$size" -gt "$bestsize" ] && { best=$w; bestsize=$size; }
        done
        [ -n "$best" ] && [ "$bestsize" -gt 64000 ] && { echo "$best"; return 0; }
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Presses a key in a window (focus first: Xvfb has no window manager).
e2e_key() {
    local win=$1; shift
    xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
    for k in "$@"; do
        xdotool keydown "$k"; sleep 0.15; xdotool keyup "$k"; sleep 0.25
    done
}

# Waits for a child process to end; sets RC to its exit code, or "timeout".
# (Not for use inside $(...): a subshell cannot wait for our children.)
e2e_wait_exit() {
    local pid=$1 secs=${2:-20}
    RC=timeout
    for _ in $(seq 1 $((secs * 10))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" 2>/dev/null
            RC=$?
            return 0
        fi
        sleep 0.1
    done
}

# Number of screen pixels of one exact colour "r,g,b".
e2e_count_colour() {
    local rgb=$1 shot
    shot=$(mktemp /tmp/gimbly-shot-XXXXXX.png)
    import -window root "$shot" 2>/dev/null
    convert "$shot" -alpha off -fill black +opaque "rgb($rgb)" -fill white -opaque "rgb($rgb)" \
        -format "%[fx:round(mean*w*h)]" info: 2>/dev/null
    rm -f "$shot"
}

# The command line of an xmessage window opened by allegro_message, if any.
# Only this script's display: other scripts may run at the same time.
e2e_xmessage_pids() {
    local p
    for p in $(pgrep -x xmessage); do
        tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && echo "$p"
    done
}

e2e_xmessage_text() {
    local p
    for p in $(e2e_xmessage_pids); do tr '\0' ' ' <"/proc/$p/cmdline"; echo; done
}

# Waits up to SECONDS for an xmessage; echoes its command line.
e2e_wait_xmessage() {
    local secs=${1:-15} t
    for _ in $(seq 1 $((secs * 10))); do
        t=$(e2e_xmessage_text)
        [ -n "$t" ] && { echo "$t"; return 0; }
        sleep 0.1
    done
    return 1
}

e2e_close_xmessage() {
    local p
    for p in $(e2e_xmessage_pids); do kill "$p" 2>/dev/null; done
}

e2e_check() {
    local what=$1; shift
    if "$@"; then
        E2E_PASSES=$((E2E_PASSES + 1)); echo "ok: $what"
    else
        E2E_FAILS=$((E2E_FAILS + 1)); echo "FAILED: $what"
    fi
}

e2e_finish() {
    echo "$E2E_PASSES passed, $E2E_FAILS failed"
    [ "$E2E_FAILS" -eq 0 ]
}

# Whether the window shows the main menu. The menu's title bar lays pure blue
# (0, 0, 240) at half strength over the background from row 8 down: compared
# with row 4 just above it, the red and green halve and the blue moves half
# way to 240, whatever the picture. The columns sampled lie between the
# title at the left and the corner text at the right. SCALE (1 by default) is
# the interface's: the bar then starts at row 8 x SCALE.
e2e_menu_shown() {
    local win=$1 scale=${2:-1} shot hits=0 x w r1 g1 b1 r2 g2 b2 er eg eb row
    shot=$(mktemp /tmp/gimbly-menu-XXXXXX.png)
    import -window "$win" "$shot" 2>/dev/null
    w=$(identify -format "%w" "$shot" 2>/dev/null)
    row=$((8 * scale + 1))
    for x in $(((${w:-0} * 25) / 100)) $(((${w:-0} * 35) / 100)) $(((${w:-0} * 45) / 100)) \
             $(((${w:-0} * 55) / 100)) $(((${w:-0} * 62) / 100)); do
        read -r r1 g1 b1 r2 g2 b2 <<<"$(convert "$shot" -format \
            "%[fx:round(255*p{$x,4}.r)] %[fx:round(255*p{$x,4}.g)] %[fx:round(255*p{$x,4}.b)] %[fx:round(255*p{$x,$row}.r)] %[fx:round(255*p{$x,$row}.g)] %[fx:round(255*p{$x,$row}.b)]" info: 2>/dev/null)"
        [ -n "$b2" ] || continue
        er=$((r1 / 2)); eg=$((g1 / 2)); eb=$(((b1 + 240) / 2))
        if [ $((r2 - er)) -le 6 ] && [ $((er - r2)) -le 6 ] &&
           [ $((g2 - eg)) -le 6 ] && [ $((eg - g2)) -le 6 ] &&
           [ $((b2 - eb)) -le 6 ] && [ $((eb - b2)) -le 6 ]; then
            hits=$((hits + 1))
        fi
    done
    rm -f "$shot"
    [ "$hits" -ge 4 ]
}

# Waits up to SECONDS for the main menu to show (loading the content comes
# first and takes longer on a busy machine); SCALE as for e2e_menu_shown.
e2e_wait_menu() {
    local win=$1 secs=${2:-20} scale=${3:-1}
    for _ in $(seq 1 $((secs * 2))); do
        e2e_menu_shown "$win" "$scale" && return 0
        sleep 0.5
    done
    return 1
}

# Waits up to SECONDS for the editor to show: its toolbar's opaque title bar
# is the only thing drawn in (3, 3, 255) this large.
e2e_wait_editor() {
    local secs=${1:-20}
    for _ in $(seq 1 $((secs * 2))); do
        [ "$(e2e_count_colour 3,3,255)" -gt 2000 ] && return 0
        sleep 0.5
    done
    return 1
}
