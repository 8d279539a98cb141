#!/usr/bin/env bash
# The layer check passes on the tree, and fails on a copy given one include
# that goes up a layer.
set -euo pipefail
src_root=$(cd "$(dirname "$0")/../.." && pwd)
bash "$src_root/tools/check_layers.sh" "$src_root"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for bad in 'src/game/idle.cpp:app/settings.h' 'src/models/model_resource.cpp:figure/figure.h' \
           'src/gui/zux_core.cpp:models/vector3.h' 'src/platform/user_files.cpp:gui/zux_core.h'; do
    file=${bad%%:*}; inc=${bad#*:}
    rm -rf "$tmp/tree"; mkdir -p "$tmp/tree"
    cp -r "$src_root/src" "$tmp/tree/src"
    echo "#include \"$inc\"" >> "$tmp/tree/$file"
    if out=$(bash "$src_root/tools/check_layers.sh" "$tmp/tree" 2>&1); then
        echo "FAIL: $file including $inc was not refused"; exit 1
    fi
    grep -q "$file:.*includes $inc" <<<"$out" || { echo "FAIL: no line names $file: $out"; exit 1; }
done
echo "layers: ok"
