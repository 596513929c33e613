#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ with clang into build-fuzz/, replays the kept
# regression inputs, then fuzzes each target for SECONDS (default 60) from the generated seed
# corpus and prints executions and findings per target. Exits non-zero on any finding.
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz

CXX=clang++ cmake -S tests/fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
rm -rf "$build/seeds"
"$build/make_seeds" "$build/seeds"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A hang is an input slower than 10 s; an unbounded allocation one malloc above 256 MB.
limits=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256)
failed=0
summary=()
for program in "$build"/fuzz_*; do
  target=${program#"$build"/fuzz_}
  regressions=tests/fuzz/regressions/$target
  findings=$build/findings/$target
  corpus=$build/corpus/$target
  mkdir -p "$findings" "$corpus"
  rm -f "$findings"/*
  log=$build/$target.log

  # Every kept input of an earlier finding must pass again.
  replayed=0
  if compgen -G "$regressions/*" >/dev/null; then
    replayed=$(find "$regressions" -type f | wc -l)
    if ! "$program" "${limits[@]}" "$regressions"/* >"$build/$target.regressions.log" 2>&1; then
      echo "fuzz_$target: a regression input fails again (see $build/$target.regressions.log)"
      failed=1
    fi
  fi

  status=0
  "$program" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$build/seeds/$target" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=$(find "$findings" -type f | wc -l)
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    grep -E '^==[0-9]+==ERROR|runtime error|^SUMMARY' "$log" | head -5 || true
  fi
  summary+=("$(printf '%-20s %12s %9s %10s' "fuzz_$target" "${runs:-?}" "$found" "$replayed")")
done

printf '%-20s %12s %9s %10s\n' target executions findings replayed
printf '%s\n' "${summary[@]}"
echo "($seconds s per target; findings are kept in $build/findings/<target>/, logs in $build/)"
exit "$failed"
