#!/usr/bin/env bash
# Writes the whole default content with the built tools: generate_all.sh
# BUILD_DIR PROGRAM_DIR makes PROGRAM_DIR/data (models, catalogues, textures,
# images, sounds, thumbnails and the example figures). The example figures
# are saved by the program's own code, which needs the toolkit's datafile
# beside data/, so BUILD_DIR/dist/ZUX.dat is copied there. Needs an X display.
set -euo pipefail
build=${1:?usage: generate_all.sh BUILD_DIR PROGRAM_DIR}
program=${2:?usage: generate_all.sh BUILD_DIR PROGRAM_DIR}
tools=$build/tools/content
mkdir -p "$program/data"
"$tools/gimbly-content" "$program/data" >/dev/null
"$tools/gimbly-thumbnails" "$program/data"
cp "$build/dist/ZUX.dat" "$program/ZUX.dat"
"$tools/gimbly-example-figures" "$program"
