#!/usr/bin/env bash
# Regenerates the default content: regenerate.sh BUILD_DIR [OUT_DIR]
# Builds the generator, the thumbnail renderer and the example figures'
# tool, writes everything into a fresh folder (generate_all.sh) and then
# replaces OUT_DIR (default: content/data) with it. The thumbnails and the
# figures need an X display: run under xvfb-run (make content does).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: regenerate.sh BUILD_DIR [OUT_DIR]}
out=${2:-$root/content/data}
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" \
    --target gimbly-content gimbly-thumbnails gimbly-example-figures datafiles >/dev/null

stage=$(mktemp -d "${TMPDIR:-/tmp}/gimbly-content.XXXXXX")
trap 'rm -rf "$stage"' EXIT
bash "$root/tools/content/generate_all.sh" "$build" "$stage"

mkdir -p "$out"
find "$out" -mindepth 1 -delete
cp -R "$stage/data"/. "$out"/
echo "content written to $out"
