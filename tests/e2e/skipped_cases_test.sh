#!/usr/bin/env bash
# The suite cannot pass without running: test programs started without a
# display end with the skipped status (77) when a case skipped, and every
# program's ctest entry maps 77 to "skipped". Usage: skipped_cases_test.sh DIST
dist=$1
source "$(dirname "$0")/lib.sh"
build=$(cd "$dist/.." && pwd)
tests="$build/tests"

status_without_display() {  # program [args...]
    env -u DISPLAY "$@" >"$OUT" 2>&1
    echo $?
}
OUT=$(mktemp /tmp/gimbly-skips-XXXXXX)
E2E_DIRS+=("$OUT")

rc=$(status_without_display "$tests/test_gui_button")
e2e_check "a program whose cases skipped ends with 77 (got $rc)" [ "$rc" = 77 ]
e2e_check "and gtest names the skipped cases" grep -q "SKIPPED \]" "$OUT"
rc=$(status_without_display "$tests/test_platform_image_header")
e2e_check "a program that needs no display still passes with 0 (got $rc)" [ "$rc" = 0 ]
# The menu program has a case that needs no display (the footer pulse).
rc=$(status_without_display "$tests/test_gui_menu")
e2e_check "one skipped case among passing ones is enough (got $rc)" [ "$rc" = 77 ]
e2e_check "while that case did run" grep -q "OK \] MenuPulseTest" "$OUT"
rc=$(status_without_display "$tests/test_platform_short_press")
e2e_check "no case skipped: 0 (got $rc)" [ "$rc" = 0 ]

# Every test program's entry maps the status, so none can report a silent pass.
ctest --test-dir "$build" --show-only=json-v1 >"$OUT" 2>/dev/null
read -r programs mapped < <(python3 - "$OUT" <<'PY'
import json, sys
programs = mapped = 0
for t in json.load(open(sys.argv[1]))["tests"]:
    command = t.get("command") or [""]
    if "/tests/test_" not in command[0]:
        continue
    programs += 1
    props = {p["name"]: p["value"] for p in t.get("properties", [])}
    if props.get("SKIP_RETURN_CODE") == 77:
        mapped += 1
print(programs, mapped)
PY
)
e2e_check "test programs found in the suite ($programs)" [ "$programs" -gt 20 ]
e2e_check "every one maps 77 to skipped ($mapped of $programs)" [ "$mapped" = "$programs" ]

e2e_finish
