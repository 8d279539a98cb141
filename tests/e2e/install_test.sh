#!/usr/bin/env bash
# make install DESTDIR=... lays out exactly the program, its data and its
# desktop files; the desktop entry and AppStream file validate; the icons are
# real pictures; the installed program, started from another folder, reaches
# its main menu and keeps the user's files in the XDG folders; and make deb
# packages the same files with the libraries they need as dependencies.
# (One script: two makes in one build folder at once would trip each other.)
dist=$(cd "${1:?usage: install_test.sh DIST_DIR}" && pwd) || exit 1
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(dirname "$dist")
# Run from make test, the make below is not part of that make's job pool.
unset MAKEFLAGS MFLAGS MAKELEVEL

work=$(mktemp -d /tmp/gimbly-install-XXXXXX)
E2E_DIRS+=("$work")
stage=$work/stage
if ! make -s -C "$root" install BUILD="$build" DESTDIR="$stage" >"$work/install.log" 2>&1; then
    echo "FAILED: make install"; tail -n 20 "$work/install.log"; echo "0 passed, 1 failed"; exit 1
fi
prefix=$stage/usr/local
data=$prefix/share/gimbly3d

expected_files() {
    cat <<LIST
bin/gimbly3d
bin/gimbly3d-modelinfo
share/applications/gimbly3d.desktop
share/gimbly3d/Gimbly3D.dat
share/gimbly3d/Gimbly3D.txt
share/gimbly3d/ZUX.dat
share/icons/hicolor/128x128/apps/gimbly3d.png
share/icons/hicolor/256x256/apps/gimbly3d.png
share/icons/hicolor/48x48/apps/gimbly3d.png
share/man/man6/gimbly3d.6.gz
share/metainfo/io.github.gimbly3d.gimbly3d.metainfo.xml
LIST
    (cd "$root/content" && find data -type f ! -name .keep | sed 's|^|share/gimbly3d/|')
}
listing() { (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort); }
e2e_check "make install lays out exactly the expected files under PREFIX" \
    diff <(expected_files | LC_ALL=C sort) <(listing "$prefix")
e2e_check "nothing is installed outside PREFIX" test "$(ls "$stage")" = usr -a "$(ls "$stage/usr")" = local
e2e_check "the program and its tool are executable" test -x "$prefix/bin/gimbly3d" -a -x "$prefix/bin/gimbly3d-modelinfo"
e2e_check "the data is the runnable tree's" diff -r "$dist/data" "$data/data"
for f in Gimbly3D.dat ZUX.dat Gimbly3D.txt; do
    e2e_check "$f is the runnable tree's" cmp -s "$dist/$f" "$data/$f"
done
e2e_check "the man page is the one in packaging/" cmp -s <(gzip -dc "$prefix/share/man/man6/gimbly3d.6.gz") "$root/packaging/gimbly3d.6"

e2e_check "desktop-file-validate accepts the desktop entry" \
    desktop-file-validate "$prefix/share/applications/gimbly3d.desktop"
e2e_check "the desktop entry is a game" grep -qx "Categories=Game;.*" "$prefix/share/applications/gimbly3d.desktop"
e2e_check "appstreamcli accepts the metainfo" \
    appstreamcli validate --no-net "$prefix/share/metainfo/io.github.gimbly3d.gimbly3d.metainfo.xml"

# Each icon: a PNG of its size with transparency, see-through corners and an
# opaque, many-coloured middle.
for size in 48 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/gimbly3d.png
    e2e_check "the $size icon is a ${size}x${size} PNG with alpha" \
        [ "$(identify -format '%m %wx%h %[channels]' "$icon" 2>/dev/null)" = "PNG ${size}x${size} srgba" ]
    corner=$(convert "$icon" -format '%[fx:round(255*p{0,0}.a)]' info: 2>/dev/null)
    middle=$(convert "$icon" -format "%[fx:round(255*p{$((size / 2)),$((size * 6 / 10))}.a)]" info: 2>/dev/null)
    e2e_check "the $size icon's corner is clear and its middle opaque" test "$corner" = 0 -a "$middle" = 255
    colours=$(convert "$icon" -format '%k' info: 2>/dev/null)
    e2e_check "the $size icon is a picture ($colours colours)" [ "${colours:-0}" -gt 20 ]
done

# The installed program, started from an empty folder with its own XDG
# folders: once on a first run, once with settings it must read from there.
e2e_start_display 1024 768 || exit 1
start=$work/start
mkdir -p "$start" "$work/home"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/userdata
settings=$XDG_CONFIG_HOME/gimbly3d/Gimbly3D.ini
before=$(listing "$data" | md5sum)

run_installed() {  # args...
    MENU=no
    e2e_start_program "$start" "$work" "$prefix/bin/gimbly3d" "$@"
    WIN=$(e2e_window_of "$E2E_PID" 30) || {
        echo "no window; the program said:"; grep -v ALSA "$work/stderr.txt" | tail -n 5
        RC=none; return 1
    }
    e2e_wait_menu "$WIN" 60 && MENU=yes
    GEOMETRY=$(xdotool getwindowgeometry "$WIN" | awk '/Geometry/ {print $2}')
    e2e_key "$WIN" Up Return
    e2e_wait_exit "$E2E_PID" 20
}

run_installed --window
e2e_check "a first run of the installed program reaches its main menu" [ "$MENU" = yes ]
e2e_check "it ends with 0" [ "$RC" = 0 ]
e2e_check "its settings are written to \$XDG_CONFIG_HOME/gimbly3d/Gimbly3D.ini" grep -q "^PlayerName = " "$settings"
e2e_check "the settings folder is private" [ "$(stat -c %a "$XDG_CONFIG_HOME/gimbly3d")" = 700 ]
e2e_check "nothing is written in the folder it was started from" [ -z "$(ls -A "$start")" ]
e2e_check "nothing is written in the installed data" [ "$(listing "$data" | md5sum)" = "$before" ]
e2e_check "nothing is written in \$HOME itself" [ -z "$(ls -A "$HOME")" ]
# What the message log showed is kept from the first run on; nothing else waits there.
e2e_check "the user data folder holds only the message log's file" \
    [ "$(ls -A "$XDG_DATA_HOME/gimbly3d" 2>/dev/null)" = gimbly3d.log ]
e2e_check "the user data folder is private" [ "$(stat -c %a "$XDG_DATA_HOME/gimbly3d")" = 700 ]
e2e_check "the log's file has the start-up lines" \
    grep -qE '^[0-9]{2}:[0-9]{2}:[0-9]{2} Loaded [0-9]+ characters$' "$XDG_DATA_HOME/gimbly3d/gimbly3d.log"

printf '[video]\nwidth = 640\nheight = 480\nbpp = 32\nwindow = 1\n[sound]\nenabled = 0\n[network]\nPlayerName = Installed\n' >"$settings"
run_installed
e2e_check "with its settings in place it reaches its main menu" [ "$MENU" = yes ]
e2e_check "the window has the size from \$XDG_CONFIG_HOME ($GEOMETRY)" [ "$GEOMETRY" = 640x480 ]
e2e_check "the player name is kept" grep -qx "PlayerName = Installed" "$settings"

# Without XDG variables the settings go to ~/.config/gimbly3d.
unset XDG_CONFIG_HOME XDG_DATA_HOME
mkdir -p "$HOME/.config/gimbly3d"
cp "$settings" "$HOME/.config/gimbly3d/Gimbly3D.ini"
sed -i 's/^PlayerName = .*/PlayerName = Home/' "$HOME/.config/gimbly3d/Gimbly3D.ini"
run_installed
e2e_check "without XDG variables it reads ~/.config/gimbly3d ($GEOMETRY)" test "$MENU" = yes -a "$GEOMETRY" = 640x480
e2e_check "and writes the settings back there" grep -q "^SoundVolume = " "$HOME/.config/gimbly3d/Gimbly3D.ini"

# make deb: the same files under /usr, and a Depends line that names the
# package of every library the programs load.
unset HOME
if ! make -s -C "$root" deb BUILD="$build" >"$work/deb.log" 2>&1; then
    echo "FAILED: make deb"; tail -n 20 "$work/deb.log"; E2E_FAILS=$((E2E_FAILS + 1)); e2e_finish; exit 1
fi
deb=$build/packages/gimbly3d_1.1_$(dpkg --print-architecture).deb
e2e_check "make deb writes $(basename "$deb")" [ -f "$deb" ]
field() { dpkg-deb -f "$deb" "$1"; }
e2e_check "the package is gimbly3d 1.1" [ "$(field Package) $(field Version)" = "gimbly3d 1.1" ]
e2e_check "the package is for this machine" [ "$(field Architecture)" = "$(dpkg --print-architecture)" ]
e2e_check "the package is in the games section" [ "$(field Section)" = games ]
e2e_check "the package names no person" grep -q "^Gimbly 3D developers <" <(field Maintainer)
depends=$(field Depends)
echo "Depends: $depends"
deb_files() { dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | LC_ALL=C sort; }
e2e_check "the package holds the files make install lays out" diff <(expected_files | LC_ALL=C sort) <(deb_files)
e2e_check "the programs are executable and owned by root" \
    [ "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ && $6 ~ /^\.\/usr\/bin\// {print $1, $2}' | sort -u)" = "-rwxr-xr-x root/root" ]
depends_on() {  # package
    tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g' | grep -qx "$1"
}
for package in liballegro4.4 liballeggl4.4 libenet7 libjpeg62-turbo libgl1 libglu1-mesa \
               libpng16-16 libx11-6; do
    e2e_check "the package depends on $package" depends_on "$package"
done
# The README's Installing section names every package the package depends on
# (a sanitized build's package also needs the sanitizers' runtimes, and is
# nobody's to install).
installing=" $(sed -n '/^## Installing/,/^## /p' "$root/README.md" | tr '\n(),' '    ') "
if ! grep -q '^GIMBLY_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    for package in $(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g'); do
        e2e_check "the README names the dependency $package" grep -qF " $package " <<<"$installing"
    done
fi
unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
for program in gimbly3d gimbly3d-modelinfo; do
    for lib in $(objdump -p "$unpacked/usr/bin/$program" | awk '/NEEDED/ {print $2}'); do
        path=$(ldconfig -p | awk -v l="$lib" '$1 == l && $NF ~ /^\// {print $NF; exit}')
        owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1)
        [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1)
        e2e_check "$program's $lib ($owner) is a dependency" depends_on "$owner"
    done
done
e2e_check "the packaged program runs" [ "$(env -u DISPLAY "$unpacked/usr/bin/gimbly3d" --version | head -n 1)" = "Gimbly 3D v1.1" ]

e2e_finish
