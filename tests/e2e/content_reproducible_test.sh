#!/usr/bin/env bash
# The default content is generated, not hand-made: two runs of the generator
# and the thumbnail renderer give byte-identical trees, and the tree matches
# the committed content/data (so the committed files cannot go stale).
# Thumbnails are compared exactly between runs on this machine but only
# closely against the committed ones, since another machine's software GL
# may round a few pixels differently.
dist=$1
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(dirname "$dist")
tools=$build/tools/content
e2e_start_display 640 480 || exit 1

work=$(mktemp -d)
E2E_DIRS+=("$work")
generate() {  # folder
    "$tools/gimbly-content" "$1" >/dev/null && "$tools/gimbly-thumbnails" "$1"
}
e2e_check "first generation succeeds" generate "$work/a"
e2e_check "second generation succeeds" generate "$work/b"

listing() { (cd "$1" && find . -type f ! -name .keep | LC_ALL=C sort); }
e2e_check "both runs write the same files" diff <(listing "$work/a") <(listing "$work/b")
e2e_check "both runs write identical bytes" diff -r -q "$work/a" "$work/b"
e2e_check "the committed content has the same files" diff <(listing "$work/a") <(listing "$root/content/data")

# Every generated file except thumbnails equals the committed one.
exact_mismatches() {
    local bad=0 f
    while read -r f; do
        case "$f" in *_thumb.tga) continue ;; esac
        cmp -s "$work/a/$f" "$root/content/data/$f" || { echo "  differs: $f"; bad=1; }
    done < <(listing "$work/a")
    return $bad
}
e2e_check "models, catalogues, textures, images and sounds equal the committed ones" exact_mismatches

# Thumbnails: same header and size, at most 2% of the bytes differing, by at most 40.
close_thumbnails() {
    local bad=0 f
    while read -r f; do
        case "$f" in *_thumb.tga) ;; *) continue ;; esac
        local a=$work/a/$f b=$root/content/data/$f
        [ -f "$b" ] || { echo "  missing: $f"; bad=1; continue; }
        if [ "$(stat -c %s "$a")" != "$(stat -c %s "$b")" ] || ! cmp -s -n 18 "$a" "$b"; then
            echo "  other size or header: $f"; bad=1; continue
        fi
        local size verdict
        size=$(stat -c %s "$a")
        verdict=$(cmp -l "$a" "$b" | awk -v size="$size" '
            function oct(s,  v, i) { v = 0; for (i = 1; i <= length(s); i++) v = v * 8 + substr(s, i, 1); return v }
            { d = oct($2) - oct($3); if (d < 0) d = -d; if (d > max) max = d; n++ }
            END { print ((n <= size * 0.02 && max <= 40) ? "ok" : "far " n " bytes, max " max) }')
        [ "$verdict" = ok ] || { echo "  $f: $verdict"; bad=1; }
    done < <(listing "$work/a")
    return $bad
}
e2e_check "thumbnails match the committed ones closely" close_thumbnails

e2e_finish
