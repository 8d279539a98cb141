#!/usr/bin/env bash
# Writes the seed corpus of fuzz_image_header into DIR: one small sane header
# of every kind the reader knows, and one that claims an absurd size.
# Usage: fuzz_image_header.sh DIR
set -eu
dir=${1:?usage: fuzz_image_header.sh DIR}
mkdir -p "$dir"
seed() { printf "$2" >"$dir/$1"; }
seed tga-3x2    '\0\0\2\0\0\0\0\0\0\0\0\0\3\0\2\0\30\0'
seed tga-mapped '\0\1\1\0\0\0\1\30\0\0\0\0\4\0\4\0\10\0'
seed tga-huge   '\0\0\2\0\0\0\0\0\0\0\0\0\377\377\1\100\40\0'
seed bmp-5x3    'BM\0\0\0\0\0\0\0\0\66\0\0\0\50\0\0\0\5\0\0\0\375\377\377\377\1\0\30\0'
seed bmp-os2    'BM\0\0\0\0\0\0\0\0\32\0\0\0\14\0\0\0\7\0\11\0\1\0\30\0'
seed pcx-10x5   '\12\5\1\10\2\0\3\0\13\0\7\0'
seed lbm-20x10  'FORM\0\0\0\40ILBMBMHD\0\0\0\24\0\24\0\12'
seed png-128x96 '\211PNG\r\n\32\n\0\0\0\15IHDR\0\0\0\200\0\0\0\140\10\2\0\0\0'
seed jpeg-64x32 '\377\330\377\340\0\4JF\377\377\320\377\302\0\13\10\0\40\0\100\1\1\21'
