#!/usr/bin/env bash
# The layer rule holds in both of its checks. The include check passes on the
# tree, refuses a copy given an include that goes up a layer in any form the
# compiler reads, and lets system headers and includes downwards be. The link
# check of the build passes on the tree and fails on a copy given a call that
# goes up a layer with no include at all.
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/gimbly-layers-XXXXXX)
E2E_DIRS+=("$work")

out=$(bash "$root/tools/check_layers.sh" "$root" 2>&1)
rc=$?
e2e_check "the include check passes on the tree" [ "$rc" = 0 ]
[ "$rc" = 0 ] || echo "$out"

# file | line appended | refused or kept
cases=(
    'src/game/idle.cpp|#include "app/settings.h"|refused'
    'src/net/roster.cpp|#include <app/settings.h>|refused'
    'src/models/model_resource.cpp|#include "../figure/figure.h"|refused'
    'src/gui/zux_core.cpp|  #  include   <models/vector3.h>  // spaced out|refused'
    'src/platform/user_files.cpp|#include "gui/zux_core.h"|refused'
    'src/platform/png_file.cpp|#include "../../src/gui/zux_draw.h"|refused'
    'src/platform/png_file.cpp|#include "../../tools/ms3d/ms3d_writer.h"|refused'
    'src/net/roster.cpp|#include <vector>|kept'
    'src/net/roster.cpp|#include <allegro.h>|kept'
    'src/models/model_resource.cpp|#include "GL/gl.h"|kept'
    'src/app/main.cpp|#include "settings.h"|kept'
    'src/app/main.cpp|#include "../gui/zux_core.h"|kept'
    'src/game/idle.cpp|#include <platform/file_path.h>|kept'
)
for c in "${cases[@]}"; do
    IFS='|' read -r file line expect <<<"$c"
    rm -rf "$work/tree"
    mkdir -p "$work/tree/tools/ms3d"
    cp -r "$root/src" "$work/tree/src"
    cp "$root/tools/ms3d/ms3d_writer.h" "$work/tree/tools/ms3d/"
    echo "$line" >>"$work/tree/$file"
    out=$(bash "$root/tools/check_layers.sh" "$work/tree" 2>&1)
    rc=$?
    inc=$(sed -E 's/^[^"<]*["<]([^">]+).*/\1/' <<<"$line")
    if [ "$expect" = refused ]; then
        e2e_check "$file including $inc is refused" [ "$rc" = 1 ]
        e2e_check "and the line names it" grep -q "^$file:[0-9]*: includes $inc " <<<"$out"
    else
        e2e_check "$file including $inc is let be" [ "$rc" = 0 ]
        [ "$rc" = 0 ] || echo "$out"
    fi
done

# The link check on a copy of the tree, built quickly (no optimisation, no
# debug information) with the compiler of the build under test.
unset MAKEFLAGS MFLAGS MAKELEVEL
build=$(cd "${1:?usage: layers_test.sh DIST}/.." && pwd)
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
copy=$work/linked
mkdir -p "$copy"
cp -r "$root/CMakeLists.txt" "$root/cmake" "$root/src" "$root/tools" "$root/content" "$root/packaging" "$copy/"
checks="gimbly_layer_check_platform gimbly_layer_check_gui"
link_checks() {  # log
    cmake --build "$work/build" -j 3 --target $checks -- -k >"$1" 2>&1
}
if ! cmake -S "$copy" -B "$work/build" -DCMAKE_BUILD_TYPE=Quick -DGIMBLY_TESTS=OFF -DGIMBLY_BENCH=OFF \
        ${compiler:+-DCMAKE_CXX_COMPILER="$compiler"} >"$work/configure.log" 2>&1; then
    echo "FAILED: configuring the copy"; tail -n 20 "$work/configure.log"; echo "0 passed, 1 failed"; exit 1
fi
link_checks "$work/clean.log"
rc=$?
e2e_check "the link check passes on the tree" [ "$rc" = 0 ]
[ "$rc" = 0 ] || tail -n 20 "$work/clean.log"

# Calls declared by hand, so that no include shows them: the platform calls
# the toolkit just above it, the toolkit calls the application at the top.
cat >>"$copy/src/platform/png_file.cpp" <<'CODE'
void ZUX_Log(const char* format, ...);
void PlantedUpwardCall() { ZUX_Log("up"); }
CODE
cat >>"$copy/src/gui/zux_colours.cpp" <<'CODE'
struct Settings;
void LoadSettings(Settings& settings);
void PlantedUpwardCall(Settings& settings) { LoadSettings(settings); }
CODE
link_checks "$work/planted.log"
rc=$?
e2e_check "the link check fails on calls that go up a layer" [ "$rc" != 0 ]
e2e_check "it names the toolkit function the platform calls" \
    grep -q "undefined reference to .ZUX_Log(char const\*, \.\.\.)" "$work/planted.log"
e2e_check "it names the application function the toolkit calls" \
    grep -q "undefined reference to .LoadSettings(Settings&)" "$work/planted.log"
grep -q "undefined reference" "$work/planted.log" || tail -n 20 "$work/planted.log"

e2e_finish
