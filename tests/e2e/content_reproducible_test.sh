#!/usr/bin/env bash
# The default content is generated, not hand-made: two runs of the generator,
# the thumbnail renderer and the example figures' tool give byte-identical
# trees, and the tree matches the committed content/data (so the committed
# files cannot go stale). Thumbnails and the figures' pictures are compared
# exactly between runs on this machine but only closely against the
# committed ones, since another machine's software GL may round a few pixels
# differently.
dist=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures_lib.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(dirname "$dist")
tools=$build/tools/content
e2e_start_display 640 480 || exit 1

work=$(mktemp -d)
E2E_DIRS+=("$work")
generate() {  # folder: the content goes to folder/data
    bash "$root/tools/content/generate_all.sh" "$build" "$1"
}
e2e_check "first generation succeeds" generate "$work/a"
e2e_check "second generation succeeds" generate "$work/b"
work_a=$work/a/data

listing() { (cd "$1" && find . -type f ! -name .keep | LC_ALL=C sort); }
e2e_check "both runs write the same files" diff <(listing "$work/a/data") <(listing "$work/b/data")
e2e_check "both runs write identical bytes" diff -r -q "$work/a/data" "$work/b/data"
e2e_check "the committed content has the same files" diff <(listing "$work_a") <(listing "$root/content/data")

# Rendered pictures: the thumbnails and the example figures' pictures.
rendered() { case "$1" in *_thumb.tga | ./figures/*.png) return 0 ;; esac; return 1; }

# Every generated file except the rendered pictures equals the committed one.
exact_mismatches() {
    local bad=0 f
    while read -r f; do
        rendered "$f" && continue
        cmp -s "$work_a/$f" "$root/content/data/$f" || { echo "  differs: $f"; bad=1; }
    done < <(listing "$work_a")
    return $bad
}
e2e_check "models, catalogues, textures, images, sounds and figures equal the committed ones" exact_mismatches

# Thumbnails: the same header, and close; the figures' pictures (PNG, whose
# bytes change wholesale with a pixel) the same size, and close in their pixels.
close_pictures() {
    local bad=0 f verdict
    while read -r f; do
        rendered "$f" || continue
        local a=$work_a/$f b=$root/content/data/$f
        [ -f "$b" ] || { echo "  missing: $f"; bad=1; continue; }
        case "$f" in
            *.tga)
                if ! cmp -s -n 18 "$a" "$b"; then echo "  other header: $f"; bad=1; continue; fi
                verdict=$(close_bytes "$a" "$b") ;;
            *.png)
                if [ "$(identify -format %wx%h "$a")" != "$(identify -format %wx%h "$b")" ]; then
                    echo "  other size: $f"; bad=1; continue
                fi
                verdict=$(close_pixels "$a" "$b" "$work") ;;
        esac
        [ "$verdict" = ok ] || { echo "  $f: $verdict"; bad=1; }
    done < <(listing "$work_a")
    return $bad
}
e2e_check "thumbnails and figure pictures match the committed ones closely" close_pictures

e2e_finish
