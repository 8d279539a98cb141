# Comparing rendered pictures with committed ones: another machine's software
# GL may round a few pixels differently, so they need only be close.
# Usage: source pictures_lib.sh (after lib.sh).

# Two files of one size that differ in at most 2% of their bytes, by at most
# 40: prints "ok", or what is off.
close_bytes() {  # a b
    local size
    size=$(stat -c %s "$1")
    [ "$size" = "$(stat -c %s "$2")" ] || { echo "other size"; return; }
    cmp -l "$1" "$2" | awk -v size="$size" '
        function oct(s,  v, i) { v = 0; for (i = 1; i <= length(s); i++) v = v * 8 + substr(s, i, 1); return v }
        { d = oct($2) - oct($3); if (d < 0) d = -d; if (d > max) max = d; n++ }
        END { print ((n <= size * 0.02 && max <= 40) ? "ok" : "far " n " bytes, max " max) }'
}

# The same for the pixels of two pictures of one size (PNG bytes change
# wholesale with a pixel), decoded into the scratch folder.
close_pixels() {  # a b scratch
    convert "$1" rgb:"$3/pixels_a" && convert "$2" rgb:"$3/pixels_b" || { echo "unreadable"; return; }
    close_bytes "$3/pixels_a" "$3/pixels_b"
}
