#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz and runs each in turn for SECONDS (default
# 60), printing per target the executions and what it found; names after SECONDS run only those
# targets. A found input is left in
# build-fuzz/findings/<target>/; once the fault is fixed, copy it to
# tests/fuzz/regressions/<target>/ so that the ordinary test run replays it.
set -euo pipefail
seconds=${1:-60}
shift || true
only=" $* "
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (scripts/setup.sh installs it)" >&2
  exit 2
fi

started=$(date +%s)
cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j2 >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 2; }
echo "fuzz: built in $(( $(date +%s) - started )) s; ${seconds} s per target"

found_any=0
while read -r name seeds; do
  [ -n "$name" ] || continue
  [ "$only" = "  " ] || [[ "$only" == *" $name "* ]] || continue
  corpus=$build/corpus/$name       # grows between runs; the seeds stay untouched
  findings=$build/findings/$name
  mkdir -p "$corpus" "$findings"
  dict=()
  [ -f "$root/tests/fuzz/$name.dict" ] && dict=(-dict="$root/tests/fuzz/$name.dict")
  log=$build/$name.log
  # shellcheck disable=SC2086  # the seed folders are one word each
  "$build/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" \
    "$corpus" $seeds >"$log" 2>&1 && status=0 || status=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  [ -n "$execs" ] || execs=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
  kept=$(find "$findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
           -o -name 'oom-*' \) | wc -l)
  if [ "$status" -ne 0 ] || [ "$kept" -gt 0 ]; then
    found_any=1
    echo "$name: ${execs:-?} executions, FOUND (exit $status, $kept input(s) in $findings; log $log)"
    grep -m 3 -E 'ERROR: |property does not hold|runtime error' "$log" | sed 's/^/    /' || true
  else
    echo "$name: ${execs:-?} executions, nothing found"
  fi
done <"$build/fuzz_targets.txt"

echo "fuzz: done in $(( $(date +%s) - started )) s"
exit "$found_any"
