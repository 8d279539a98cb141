#!/usr/bin/env bash
# The command line of the real program: --help, --version and wrong options
# answer without a display; --window and --fullscreen start the program and
# leave the settings file's window value alone; the man page lists exactly
# the options the program knows.
dist=$1
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
manpage=$root/packaging/gimbly3d.6

out=$(mktemp -d /tmp/gimbly-cli-XXXXXX)
E2E_DIRS+=("$out")
# Runs the program with no display at all; sets RC, fills out/ and err/.
headless() {
    env -u DISPLAY -u XAUTHORITY "$dist/gimbly3d" "$@" >"$out/stdout" 2>"$out/stderr"
    RC=$?
}

headless --help
e2e_check "--help exits 0" [ "$RC" = 0 ]
e2e_check "--help prints the usage on standard output" grep -q "^Usage: gimbly3d \[OPTION\]\.\.\.$" "$out/stdout"
e2e_check "--help prints nothing on standard error" [ ! -s "$out/stderr" ]
cp "$out/stdout" "$out/usage"

for spelling in -h -HELP; do
    headless "$spelling"
    e2e_check "$spelling is --help" cmp -s "$out/stdout" "$out/usage"
done

headless --version
e2e_check "--version exits 0" [ "$RC" = 0 ]
e2e_check "--version names the program" [ "$(head -n 1 "$out/stdout")" = "Gimbly 3D v1.1" ]
e2e_check "--version names the build" grep -qE '^build: (git [0-9a-f]{7,}(\+changes)? \([0-9]{4}-[0-9]{2}-[0-9]{2}\)|built [0-9]{4}-[0-9]{2}-[0-9]{2})$' "$out/stdout"
e2e_check "--version is two lines" [ "$(wc -l <"$out/stdout")" = 2 ]

for wrong in --bogus -configx extra "--config" "--window=1"; do
    headless $wrong
    e2e_check "'$wrong' exits 2" [ "$RC" = 2 ]
    e2e_check "'$wrong' prints nothing on standard output" [ ! -s "$out/stdout" ]
    e2e_check "'$wrong' is explained on standard error" grep -q "^gimbly3d: " "$out/stderr"
    e2e_check "'$wrong' prints the usage on standard error" grep -q "^Usage: gimbly3d" "$out/stderr"
done

# Options that start the program get as far as Allegro, which needs a display.
for good in --window --fullscreen "--config x.ini" "-config"; do
    headless $good
    e2e_check "'$good' is accepted and goes on to start (exit 1 without a display)" \
        grep -q "Unable to initialise Allegro" "$out/stderr"
done

# The man page lists the options of the usage, no more and no fewer.
usage_options() { grep -oE '^ +(-h, )?--[a-z]+' "$out/usage" | grep -oE -- '--[a-z]+' | sort; }
man_options() { sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$manpage" | grep -E '^\.B[IR]? ' |
                 grep -oE '\\-\\-[a-z]+' | head -n 100 | sed 's/\\//g' | sort -u; }
e2e_check "the man page has the options of --help" diff <(usage_options) <(man_options)
if command -v man >/dev/null; then
    e2e_check "the man page formats without warnings" \
        [ -z "$(man --warnings -E UTF-8 -l "$manpage" 2>&1 >/dev/null)" ]
fi

# Under a display: the run starts on its main menu with either option, and
# the settings file keeps the window value it had (Xvfb shows a full-screen
# mode much like a window, so which one opened is the unit test's part).
e2e_start_display 1024 768 || exit 1
for run in "--window 0" "--fullscreen 1" "-WINDOW 0"; do
    read -r option setting <<<"$run"
    dir=$(e2e_workdir "$dist" gimbly3d Gimbly3D.dat ZUX.dat Gimbly3D.txt data)
    printf '[video]\nwidth = 640\nheight = 480\nbpp = 32\nwindow = %s\n[sound]\nenabled = 0\n' \
        "$setting" >"$dir/Gimbly3D.ini"
    e2e_launch "$dir" "$option"
    win=$(e2e_window_of "$E2E_PID" 30)
    e2e_check "$option over window = $setting opens the program" [ -n "$win" ]
    if [ -n "$win" ]; then
        e2e_wait_menu "$win" 60
        e2e_check "$option: the screen has the settings' size" \
            grep -q "Geometry: 640x480" <(xdotool getwindowgeometry "$win")
        e2e_key "$win" Down Down Down Return
    fi
    e2e_wait_exit "$E2E_PID" 20
    e2e_check "$option: the program ends with 0" [ "$RC" = 0 ]
    e2e_check "$option: the settings keep window = $setting" grep -qx "window = $setting" "$dir/Gimbly3D.ini"
done

e2e_finish
