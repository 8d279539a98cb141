#!/usr/bin/env bash
# Checks every #include under src/ against the layer table in src/layers.txt:
# a file may include only from its own layer or below. An include is looked up
# as the compiler looks it up (src/ is the include folder): "x" beside the
# including file first and then in src/, <x> in src/. What neither finds is a
# system, library or generated header, and is not checked.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
table=src/layers.txt

mapfile -t files < <(find src -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \
                                        -o -name '*.c' -o -name '*.inl' \) | LC_ALL=C sort)
[ ${#files[@]} -gt 0 ] || { echo "check_layers: no sources under $root/src"; exit 2; }

# Every source file once (so that one without includes is still placed), then
# its includes as "file:line:text".
{ printf '%s\n' "${files[@]}" | sed 's/$/:0:/'
  grep -H -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*("[^"]+"|<[^>]+>)' "${files[@]}" || true
} | awk -v table="$table" '
# The layer of a path: the row with the longest matching prefix (0: none).
function layer_of(path,    i, best, bestlen) {
    best = 0; bestlen = 0
    for (i = 1; i <= n; ++i)
        if (substr(path, 1, length(prefix[i])) == prefix[i] && length(prefix[i]) > bestlen) {
            best = i; bestlen = length(prefix[i])
        }
    return best
}
# The path with "." and ".." taken out; "" when it climbs out of the repository.
function normal(path,    parts, count, i, out, depth) {
    count = split(path, parts, "/")
    depth = 0
    for (i = 1; i <= count; ++i) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == "..") { if (depth == 0) return ""; --depth; continue }
        out[++depth] = parts[i]
    }
    path = ""
    for (i = 1; i <= depth; ++i) path = path (i > 1 ? "/" : "") out[i]
    return path
}
function exists(path,    line, r) {
    if (path == "") return 0
    if (path in seen) return seen[path]
    r = (getline line < path) >= 0
    close(path)
    return seen[path] = r
}
# What an include written in FILE opens: "x" beside FILE, else "x" or <x> in src/.
function resolve(file, quote, name,    folder, candidate) {
    if (quote == "\"") {
        folder = file; sub(/\/[^\/]*$/, "", folder)
        candidate = normal(folder "/" name)
        if (exists(candidate)) return candidate
    }
    candidate = normal("src/" name)
    return exists(candidate) ? candidate : ""
}
BEGIN {
    while ((getline row < table) > 0)
        if (row !~ /^#/ && split(row, f, " ") >= 2) { ++n; layer[n] = f[1]; prefix[n] = f[2] }
    if (n == 0) { print "check_layers: no layers in " table; bad = 2; exit }
}
{
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    from = layer_of(file)
    if (!from) {
        if (!(file in unplaced)) { print file ": in no layer of " table; unplaced[file] = 1; bad = 1 }
        next
    }
    if (line == 0) next
    sub(/^[^"<]*/, "", text)
    quote = substr(text, 1, 1)
    name = substr(text, 2)
    sub(quote == "<" ? ">.*" : "\".*", "", name)
    target = resolve(file, quote, name)
    if (target == "") next
    to = layer_of(target)
    if (!to) {
        print file ":" line ": includes " name " (" target "), which is in no layer of " table; bad = 1
    } else if (to < from) {
        print file ":" line ": includes " name " (" target "), which is in layer '\''" layer[to] \
              "'\'' above '\''" layer[from] "'\''"
        bad = 1
    }
}
END {
    if (bad == 1) print "check_layers: includes that go up a layer (see " table ")"
    else if (!bad) print "check_layers: every include keeps to the layers"
    exit bad
}'
