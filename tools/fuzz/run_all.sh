#!/usr/bin/env bash
# Runs every fuzz_* target of a fuzz build: first replays the inputs that once
# found faults (tools/fuzz/regressions/<target>/), then fuzzes for SECONDS each
# from a temporary copy of tools/fuzz/corpus/<target>/ plus the seeds that
# tools/fuzz/seeds/<target>.sh writes, if there is one (it is given the
# corpus folder and the build folder). Non-zero on any crash.
# Usage: run_all.sh BUILD_DIR [SECONDS]
set -u
build=$(cd "${1:?usage: run_all.sh BUILD_DIR [SECONDS]}" && pwd) || exit 1
seconds=${2:-30}
[ -n "$seconds" ] || seconds=30
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shopt -s nullglob
targets=("$build"/tools/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "run_all.sh: no fuzz targets in $build/tools/fuzz" >&2
  exit 1
fi

status=0
for bin in "${targets[@]}"; do
  [ -x "$bin" ] && [ -f "$bin" ] || continue
  name=$(basename "$bin")
  echo "== $name"
  regressions=("$here/regressions/$name"/*)
  if [ ${#regressions[@]} -gt 0 ]; then
    if ! "$bin" -runs=1 "${regressions[@]}" >"$work/$name.replay.log" 2>&1; then
      echo "$name: a regression input fails again" >&2
      tail -n 40 "$work/$name.replay.log" >&2
      status=1
      continue
    fi
    echo "replayed ${#regressions[@]} regression input(s)"
  fi
  corpus="$work/corpus-$name"
  mkdir -p "$corpus"
  if [ -d "$here/corpus/$name" ]; then cp -r "$here/corpus/$name/." "$corpus/"; fi
  if [ -f "$here/seeds/$name.sh" ] && ! bash "$here/seeds/$name.sh" "$corpus" "$build"; then
    echo "$name: its seed script failed" >&2
    status=1
    continue
  fi
  if ! (cd "$work" && "$bin" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 "$corpus" >"$work/$name.log" 2>&1); then
    echo "$name: crash found (artifacts in the log below)" >&2
    tail -n 60 "$work/$name.log" >&2
    # The work folder goes at exit: keep the faulting inputs where they last.
    for a in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
      kept="${TMPDIR:-/tmp}/$name-$(basename "$a")"
      cp "$a" "$kept" && echo "input kept as $kept; add it to $here/regressions/$name/" >&2
    done
    status=1
  else
    grep -E "stat::number_of_executed_units|Done" "$work/$name.log" | tail -n 2
  fi
done
exit $status
