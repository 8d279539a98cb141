#!/usr/bin/env bash
# Writes the seed corpus of fuzz_image_lbm into DIR with the fuzz build's seed writer.
# Usage: fuzz_image_lbm.sh DIR BUILD_DIR
exec "${2:?usage: fuzz_image_lbm.sh DIR BUILD_DIR}/tools/fuzz/image_seeds" lbm "${1:?}"
