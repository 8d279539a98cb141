#!/usr/bin/env bash
# gimbly3d-export from the runnable tree, without a display: every default
# body with a full set of parts is written as a .glb that an independent
# reader (assimp) opens with the meshes, vertices, triangles, materials,
# textures, bones and animation keys the models hold (counted from the
# MS3D files by figure_counts.py), and that the Khronos glTF validator finds
# no error in; a figure's looks from its file; a catalogue naming one model 100,000 times exports in little
# memory; bad cases give a clear message and leave no file behind.
dist=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/gltf_validator.sh"
unset DISPLAY

tool="$dist/gimbly3d-export"
counts="$here/figure_counts.py"
work=$(mktemp -d /tmp/gimbly-export-XXXXXX)
E2E_DIRS+=("$work")
cd "$dist" || exit 1

# The lines of `assimp info -r` that the models decide, spaces squeezed.
assimp_counts() {
    assimp info "$1" -r 2>/dev/null | grep -E '^(Meshes|Animations|Textures \(embed\.\)|Materials|Vertices|Faces|Bones): +[0-9]+$' | tr -s ' '
}
# The number of keys of each animation track in assimp's dump, one line each.
assimp_keys() {
    assimp dump "$1" "$2" -r >/dev/null 2>&1 &&
        grep -o '<RotationKeyList num="[0-9]*"' "$2" | grep -o '[0-9]*' | sort -u
}
no_leftovers() { [ -z "$(find "$1" -name '*.tmp*' -print -quit)" ]; }
differ() { ! cmp -s "$1" "$2"; }

bodies=$(grep -c '^\[character[0-9]*\]' data/characters.ini)
e2e_check "the default catalogue has bodies" [ "$bodies" -ge 5 ]
for ((b = 0; b < bodies; b++)); do
    fig="$work/figure$b.ini" out="$work/figure$b.glb"
    python3 "$counts" figure data "$b" >"$fig"
    name=$(grep '^character_name' "$fig" | cut -d= -f2 | sed 's/^ //')
    "$tool" "$fig" "$out" >"$work/out$b.txt" 2>&1
    rc=$?
    e2e_check "$name: exported" [ "$rc" = 0 -a -s "$out" ]
    e2e_check "$name: the tool says what it wrote" grep -q "^Wrote $out: " "$work/out$b.txt"
    expected=$(python3 "$counts" expect data "$fig")
    got=$(assimp_counts "$out")
    e2e_check "$name: assimp reads what the models hold" [ "$(grep -v '^Keys' <<<"$expected" | sort)" = "$(sort <<<"$got")" ]
    [ "$(grep -v '^Keys' <<<"$expected" | sort)" = "$(sort <<<"$got")" ] ||
        diff <(grep -v '^Keys' <<<"$expected" | sort) <(sort <<<"$got")
    keys=$(grep '^Keys' <<<"$expected" | cut -d' ' -f2)
    if [ "$keys" != 0 ]; then
        e2e_check "$name: one animation with a key for every frame and one closing the loop" \
            [ "$(assimp_keys "$out" "$work/dump$b.xml")" = "$keys" ]
        e2e_check "$name: the skin's joints are bones" grep -q '^Bones: [1-9]' <<<"$got"
    fi
done

fig="$work/figure1.ini"
"$tool" --floor "$fig" "$work/floor.glb" >/dev/null 2>&1
e2e_check "--floor exports too" [ -s "$work/floor.glb" ]
e2e_check "--floor stands the figure elsewhere" differ "$work/floor.glb" "$work/figure1.glb"

# The looks come from the figure file: painted materials of their own, parts sized and moved.
{ cat "$fig"; printf 'characterColour = E53935\neyesSize = 1.4\neyesSpacing = 3\nhatColour = 1E88E5\nhatRaise = 5\n'; } >"$work/looks.ini"
"$tool" "$work/looks.ini" "$work/figurelooks.glb" >/dev/null 2>&1
e2e_check "a figure with looks exports" [ -s "$work/figurelooks.glb" ]
e2e_check "its painted materials are materials of their own" grep -q -a '(painted)' "$work/figurelooks.glb"
e2e_check "a figure as made has none" bash -c "! grep -q -a '(painted)' '$work/figure1.glb'"
e2e_check "the looks change the file" differ "$work/figurelooks.glb" "$work/figure1.glb"

# Every file written above, static and animated bodies alike, against the
# Khronos validator (installed into the build folder on first use).
build=$(cd "$dist/.." && pwd)
gltf_validator_install "$build"
case $? in
    0)
        gltf_validate "$build" "$work"/figure*.glb "$work/floor.glb" >"$work/validator.txt" 2>&1
        rc=$?
        cat "$work/validator.txt"
        e2e_check "the glTF validator finds no error in any exported file" [ "$rc" = 0 ]
        e2e_check "the validator read every file" \
            [ "$(grep -c ': 0 errors' "$work/validator.txt")" = "$((bodies + 2))" ] ;;
    3) ;;  # the registry cannot be reached: said so, nothing to check
    *) e2e_check "the glTF validator can be installed" false ;;
esac

# The output may not be the figure it reads, by whatever name.
cp "$fig" "$work/keep.ini"
ln -s "$fig" "$work/link.ini"
ln "$fig" "$work/hard.ini"
for same in "$fig" "$work/./$(basename "$fig")" "$work/../$(basename "$work")/figure1.ini" "$work/link.ini" "$work/hard.ini"; do
    "$tool" "$fig" "$same" >"$work/err.txt" 2>&1
    rc=$?
    e2e_check "output $same is the figure: exit 1" [ "$rc" = 1 ]
    e2e_check "output $same is the figure: says so" grep -q "are the same file: the figure would be overwritten" "$work/err.txt"
    e2e_check "output $same is the figure: the figure is untouched" cmp -s "$fig" "$work/keep.ini"
done
e2e_check "the links are left as they were" [ -L "$work/link.ini" -a "$(stat -c %h "$fig")" = 2 ]
rm "$work/link.ini" "$work/hard.ini" "$work/keep.ini"

# 100,000 hats that name one model: the model is read once and shared, so
# the export fits in a small address space (a model each would need gigabytes).
many="$work/many"
mkdir "$many" && cp -r data "$many/data"
hat=$(grep '^hat = ' "$fig" | cut -d' ' -f3)
python3 - "$many/data/hats.ini" "$hat" <<'PY'
import sys
path, model = sys.argv[1], sys.argv[2]
with open(path, "w") as f:
    f.write("[info]\ncount = 100000\n\n")
    for i in range(100000):
        f.write("[hat%d]\nmodel = %s\nname = Hat %d\nOffsetY = 9.9\n\n" % (i, model, i))
PY
sed -e 's/^hat_name = .*/hat_name = Hat 99999/' "$fig" >"$work/many.ini"
bound="ulimit -v 1000000"
# AddressSanitizer reserves terabytes of address space at start: its build
# runs the export unbounded (the plain build checks the bound).
if ldd "$tool" 2>/dev/null | grep -q libasan; then bound=true; fi
(cd "$many" && $bound && "$tool" "$work/many.ini" "$work/many.glb") >"$work/err.txt" 2>&1
rc=$?
e2e_check "100,000 entries naming one model export within 1 GB of memory" [ "$rc" = 0 -a -s "$work/many.glb" ]
[ "$rc" = 0 ] || cat "$work/err.txt"
rm -rf "$many"

# Use.
"$tool" --help >"$work/help.txt" 2>&1
e2e_check "--help exits 0" [ $? = 0 ]
e2e_check "--help prints the usage" grep -q '^usage: gimbly3d-export \[--floor\] FIGURE.ini OUT.glb' "$work/help.txt"
"$tool" >/dev/null 2>&1
e2e_check "no arguments: usage error 2" [ $? = 2 ]
"$tool" --bogus a b >/dev/null 2>&1
e2e_check "an unknown option: usage error 2" [ $? = 2 ]

# A figure file far larger than any figure is refused before it is read.
truncate -s 1G "$work/huge.ini"
"$tool" "$work/huge.ini" "$work/huge.glb" >"$work/err.txt" 2>&1
e2e_check "a 1 GB figure file: exit 1" [ $? = 1 ]
e2e_check "a 1 GB figure file: says it is too long" grep -q "huge.ini: the file is too long" "$work/err.txt"
rm -f "$work/huge.ini"

# Output that cannot be written: a folder that does not exist, one that is a file.
"$tool" "$fig" "$work/missing/x.glb" >"$work/err.txt" 2>&1
e2e_check "missing folder: exit 1" [ $? = 1 ]
e2e_check "missing folder: says why" grep -q "Unable to write .*missing/x.glb: No such file or directory" "$work/err.txt"
touch "$work/plain"
"$tool" "$fig" "$work/plain/x.glb" >"$work/err.txt" 2>&1
e2e_check "a file for a folder: says why" grep -q "Unable to write .*plain/x.glb: Not a directory" "$work/err.txt"
if [ "$(id -u)" != 0 ]; then
    mkdir "$work/locked" && chmod 555 "$work/locked"
    "$tool" "$fig" "$work/locked/x.glb" >"$work/err.txt" 2>&1
    e2e_check "read-only folder: says why" grep -q "Permission denied" "$work/err.txt"
    chmod 755 "$work/locked"
fi

# A disk that fills up while writing: a file size limit of 64 KiB makes the
# write fail part way (SIGXFSZ ignored, so the write reports EFBIG).
mkdir "$work/full"
echo "old" >"$work/full/x.glb"
bash -c 'trap "" XFSZ; ulimit -f 64; exec "$0" "$@"' "$tool" "$fig" "$work/full/x.glb" >"$work/err.txt" 2>&1
e2e_check "full disk: exit 1" [ $? = 1 ]
e2e_check "full disk: says why" grep -q "Unable to write .*full/x.glb: File too large" "$work/err.txt"
e2e_check "full disk: the old file is untouched" [ "$(cat "$work/full/x.glb")" = old ]
e2e_check "full disk: no temporary left behind" no_leftovers "$work/full"

# A figure naming a part the catalogue does not have, and one whose part's
# model is gone (its entry stops the catalogue, so the part is lost).
sed -e 's/^nose = .*/nose = nothing.ms3d/' -e 's/^nose_name = .*/nose_name = Nothing/' "$fig" >"$work/unknown.ini"
"$tool" "$work/unknown.ini" "$work/unknown.glb" >"$work/err.txt" 2>&1
e2e_check "unknown part: exit 1" [ $? = 1 ]
e2e_check "unknown part: named" grep -q "^  nose Nothing (nothing.ms3d)" "$work/err.txt"
e2e_check "unknown part: no file" [ ! -e "$work/unknown.glb" ]
copy="$work/tree"
mkdir "$copy" && cp -r data "$copy/data"
nose=$(grep '^nose = ' "$fig" | cut -d' ' -f3)
rm "$copy/data/noses/$nose"
(cd "$copy" && "$tool" "$fig" "$work/lost.glb") >"$work/err.txt" 2>&1
e2e_check "part without its model: exit 1" [ $? = 1 ]
e2e_check "part without its model: says which model" grep -q "Unable to load model from data.noses.$nose" "$work/err.txt"
e2e_check "part without its model: no file" [ ! -e "$work/lost.glb" ]
(cd "$work" && "$tool" "$fig" "$work/nowhere.glb") >"$work/err.txt" 2>&1
e2e_check "no catalogues here: says where they should be" grep -q "no data/characters.ini in the current folder" "$work/err.txt"
printf 'not a figure\n' >"$work/bad.ini"
"$tool" "$work/bad.ini" "$work/bad.glb" >"$work/err.txt" 2>&1
e2e_check "not a figure file: says so" grep -q "no \[figure\] section" "$work/err.txt"
e2e_check "nothing left in the work folder" no_leftovers "$work"
e2e_finish
