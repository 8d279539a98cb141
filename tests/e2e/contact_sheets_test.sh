#!/usr/bin/env bash
# The wardrobe's contact sheets (made by make screenshots): the README links
# a sheet of the bodies and one per part category, each is committed, and
# each still shows the content: drawn again from the built program's data,
# it is the same size as the committed one and its pixels are close to it
# (another machine's software GL may round a few pixels differently).
dist=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures_lib.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(dirname "$dist")
sheets=$root/docs/content
e2e_start_display 640 480 || exit 1

work=$(mktemp -d)
E2E_DIRS+=("$work")
e2e_check "the sheets are drawn again" "$build/tools/content/gimbly-contact-sheets" "$dist" "$work"

shows() {  # drawn committed
    local verdict
    verdict=$(close_pixels "$1" "$2" "$work")
    [ "$verdict" = ok ] || { echo "  $verdict"; return 1; }
}

for name in bodies eyes ears noses mouths eyebrows moustaches feet hats; do
    file=$sheets/$name.png
    e2e_check "the README links the $name sheet" grep -q "(docs/content/$name.png)" "$root/README.md"
    e2e_check "$name.png is a committed PNG" [ "$(identify -format %m "$file" 2>/dev/null)" = PNG ]
    e2e_check "$name.png is the size the content gives it" \
        [ "$(identify -format %wx%h "$file" 2>/dev/null)" = "$(identify -format %wx%h "$work/$name.png" 2>/dev/null)" ]
    e2e_check "$name.png shows the content as it is" shows "$work/$name.png" "$file"
done
e2e_check "no other sheets are drawn" [ "$(ls "$work"/*.png | wc -l)" = 9 ]

e2e_finish
