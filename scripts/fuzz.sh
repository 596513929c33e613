#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ with clang into build-fuzz/, replays the kept
# regression inputs, then fuzzes each target and prints executions and findings per target.
# Exits non-zero on any finding.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
#       fuzzes for SECONDS (default 60) a target from the generated seed corpus and from what
#       earlier runs found (build-fuzz/corpus/, which grows from run to run)
#   bash scripts/fuzz.sh --runs N [TARGET...]
#       the repeatable check of scripts/test.sh: the same N executions every time, from the kept
#       regression inputs and the seed corpus only, with a fixed random seed; no time limit and
#       nothing kept between runs
# TARGET names a target as in fuzz_patch_apply or patch_apply; without one, every target runs.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=
if [ "${1:-}" = --runs ]; then
  runs=${2:?--runs takes a number of executions}
  shift 2
  seconds=
else
  seconds=${1:-60}
  [ $# -gt 0 ] && shift
fi
build=build-fuzz
# The random seed of the repeatable runs.
fixed_seed=1

CXX=clang++ cmake -S tests/fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
rm -rf "$build/seeds"
"$build/make_seeds" "$build/seeds"

programs=()
if [ $# -eq 0 ]; then
  programs=("$build"/fuzz_*)
else
  for name in "$@"; do
    program=$build/fuzz_${name#fuzz_}
    [ -x "$program" ] || { echo "no fuzz target $name" >&2; exit 2; }
    programs+=("$program")
  done
fi

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A hang is an input slower than 10 s; an unbounded allocation one malloc above 256 MB.
limits=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256)
failed=0
summary=()
for program in "${programs[@]}"; do
  target=${program#"$build"/fuzz_}
  regressions=tests/fuzz/regressions/$target
  findings=$build/findings/$target
  mkdir -p "$findings"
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
  if [ -n "$runs" ]; then
    # A fresh copy of the same starting inputs each time: libFuzzer adds what it finds to its
    # first corpus folder, which would make the next run start elsewhere.
    corpus=$build/replay/$target
    rm -rf "$corpus"
    mkdir -p "$corpus"
    cp "$build/seeds/$target"/* "$corpus"/ 2>/dev/null || true
    if compgen -G "$regressions/*" >/dev/null; then cp "$regressions"/* "$corpus"/; fi
    "$program" "${limits[@]}" -seed="$fixed_seed" -runs="$runs" -print_final_stats=1 \
      -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1 || status=$?
  else
    corpus=$build/corpus/$target
    mkdir -p "$corpus"
    "$program" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$findings/" "$corpus" "$build/seeds/$target" >"$log" 2>&1 || status=$?
  fi
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=$(find "$findings" -type f | wc -l)
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    grep -E '^==[0-9]+==ERROR|runtime error|^SUMMARY' "$log" | head -5 || true
  fi
  summary+=("$(printf '%-20s %12s %9s %10s' "fuzz_$target" "${executed:-?}" "$found" "$replayed")")
done

printf '%-20s %12s %9s %10s\n' target executions findings replayed
printf '%s\n' "${summary[@]}"
if [ -n "$runs" ]; then
  echo "($runs executions per target with seed $fixed_seed; findings are kept in $build/findings/<target>/, logs in $build/)"
else
  echo "($seconds s per target; findings are kept in $build/findings/<target>/, logs in $build/)"
fi
exit "$failed"
