#!/usr/bin/env bash
# Regenerates the default content: regenerate.sh BUILD_DIR [OUT_DIR]
# Builds the generator and the thumbnail renderer, writes everything into a
# fresh folder and then replaces OUT_DIR (default: content/data) with it.
# The thumbnails need an X display: run under xvfb-run (make content does).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: regenerate.sh BUILD_DIR [OUT_DIR]}
out=${2:-$root/content/data}
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target gimbly-content gimbly-thumbnails >/dev/null

stage=$(mktemp -d "${TMPDIR:-/tmp}/gimbly-content.XXXXXX")
trap 'rm -rf "$stage"' EXIT
"$build/tools/content/gimbly-content" "$stage"
"$build/tools/content/gimbly-thumbnails" "$stage"

mkdir -p "$out"
find "$out" -mindepth 1 -delete
cp -R "$stage"/. "$out"/
echo "content written to $out"
