#!/usr/bin/env bash
# Checks every #include "..." under src/ against the layer table in
# src/layers.txt: a file may include only from its own layer or below.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
table=src/layers.txt

# layer rank (0 = top) and path prefix, one per line: "rank prefix"
mapfile -t rows < <(awk '!/^#/ && NF >= 2 { print n++ " " $2 }' "$table")
[ ${#rows[@]} -gt 0 ] || { echo "check_layers: no layers in $table"; exit 2; }

# The layer of a path: the row with the longest matching prefix.
rank_of() {
    local path=$1 best=-1 bestlen=0 row rank prefix
    for row in "${rows[@]}"; do
        rank=${row%% *}; prefix=${row#* }
        if [[ $path == "$prefix"* && ${#prefix} -gt $bestlen ]]; then
            best=$rank; bestlen=${#prefix}
        fi
    done
    echo "$best"
}
name_of() { awk -v r="$1" '!/^#/ && NF >= 2 { if (n++ == r) print $1 }' "$table"; }

bad=0
while IFS= read -r file; do
    from=$(rank_of "$file")
    if [ "$from" -lt 0 ]; then
        echo "$file: in no layer of $table"; bad=1; continue
    fi
    while IFS=: read -r line inc; do
        target="src/$inc"
        [ -e "$target" ] || continue  # a system or tool header
        to=$(rank_of "$target")
        if [ "$to" -lt "$from" ]; then
            echo "$file:$line: includes $inc, which is in layer '$(name_of "$to")' above '$(name_of "$from")'"
            bad=1
        fi
    done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' "$file" |
             sed -E 's/^([0-9]+):.*"([^"]+)"/\1:\2/')
done < <(find src -name '*.cpp' -o -name '*.h' | sort)

if [ "$bad" -ne 0 ]; then
    echo "check_layers: includes that go up a layer (see $table)"
    exit 1
fi
echo "check_layers: every include keeps to the layers"
