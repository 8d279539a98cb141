#!/usr/bin/env bash
# Writes the seed corpus of fuzz_image_bmp into DIR with the fuzz build's seed writer.
# Usage: fuzz_image_bmp.sh DIR BUILD_DIR
exec "${2:?usage: fuzz_image_bmp.sh DIR BUILD_DIR}/tools/fuzz/image_seeds" bmp "${1:?}"
