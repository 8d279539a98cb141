#!/usr/bin/env bash
# The README's screenshots (made by make screenshots): every picture it shows
# is committed, is the size the AppStream file says, and shows what its
# caption claims: the menu, the editor, and a game with three figures. The
# README and the man page tell what the program and its package really do.
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
shots=$root/docs/screenshots
metainfo=$root/packaging/io.github.gimbly3d.gimbly3d.metainfo.xml

for name in main-menu editor multiplayer; do
    file=$shots/$name.png
    e2e_check "the README shows $name.png" grep -q "(docs/screenshots/$name.png)" "$root/README.md"
    e2e_check "$name.png is a PNG" [ "$(identify -format %m "$file" 2>/dev/null)" = PNG ]
    declared=$(grep -o "width=\"[0-9]*\" height=\"[0-9]*\">[^<]*/$name.png" "$metainfo" |
               sed -E 's/width="([0-9]+)" height="([0-9]+)".*/\1x\2/')
    e2e_check "$name.png is $declared as the metainfo says" [ "$(identify -format %wx%h "$file" 2>/dev/null)" = "$declared" ]
done

# Pixels of one exact colour "r,g,b" in a region WxH+X+Y of a picture.
count() {  # file region rgb
    convert "$1" -crop "$2" +repage -alpha off -fill black +opaque "rgb($3)" -fill white \
        -opaque "rgb($3)" -format "%[fx:round(mean*w*h)]" info: 2>/dev/null
}
# The editor's category toolbar has an opaque title bar in (3, 3, 255); its
# sky is (161, 214, 255).
TITLE=3,3,255
SKY=161,214,255
e2e_check "the menu picture shows no editor" [ "$(count "$shots/main-menu.png" 800x600+0+0 $TITLE)" -lt 100 ]
e2e_check "the editor picture shows the editor's toolbar" [ "$(count "$shots/editor.png" 800x600+0+0 $TITLE)" -gt 2000 ]
figure=$(( 470 * 600 - $(count "$shots/editor.png" 470x600+330+0 $SKY) ))
e2e_check "the editor picture shows a big figure ($figure pixels)" [ "$figure" -gt 60000 ]
e2e_check "the game picture shows the editor's toolbar" [ "$(count "$shots/multiplayer.png" 1024x600+0+0 $TITLE)" -gt 2000 ]
# The three figures stand in three bands right of the picker bar.
n=0
for band in 250x300+150+150 200x300+400+150 200x300+600+150; do
    n=$((n + 1))
    w=${band%%x*}
    figure=$(( w * 300 - $(count "$shots/multiplayer.png" "$band" $SKY) ))
    e2e_check "the game picture shows figure $n ($figure pixels)" [ "$figure" -gt 3000 ]
done

# The man page: the real data folders, the discovery settings and port, a
# month for its date.
man=$root/packaging/gimbly3d.6
e2e_check "the man page names no PREFIX placeholder" test -z "$(grep PREFIX "$man")"
for word in /usr/share/gimbly3d/ /usr/local/share/gimbly3d/ DiscoveryPort DiscoveryAddress 8030 8031; do
    e2e_check "the man page tells $word" grep -q "$word" "$man"
done
e2e_check "the man page is dated with a month" \
    grep -qE '^\.TH GIMBLY3D 6 "(January|February|March|April|May|June|July|August|September|October|November|December) [0-9]{4}"' "$man"

# README: folders with forward slashes; the toolbar sentence names the
# editor's buttons after its categories in the toolbar's own order.
e2e_check "the README's Files table writes folders with /" test -z "$(grep -E '^\| `[^`]*\\`' "$root/README.md")"
toolbar=$(grep -oE '^    \{"[^"]+"' "$root/src/app/editor.cpp" | sed 's/^    {"//; s/"$//' | sed -n '/^Hats$/,$p' | tail -n +2)
told=$(sed -n '/^The editor.s toolbar has/,/have no/p' "$root/README.md" | tr '\n' ' ' | grep -oE '\*[A-Z][A-Za-z ]+\*' | tr -d '*')
e2e_check "the README names the toolbar's buttons in order ($(echo $told))" \
    test -n "$toolbar" -a "$toolbar" = "$told"

e2e_finish
