#!/usr/bin/env bash
# Prints each test's time in the last ctest run of a build folder, slowest
# first, and the sum: the figures of the README's timing table.
#   scripts/test_times.sh [build folder ...] [--top N]
# With no folder: build/ (the plain suite) and build-asan/ (the sanitized one),
# where they have run.
set -eu
cd "$(dirname "$0")/.."
top=0
folders=()
while [ $# -gt 0 ]; do
  case $1 in
    --top) top=$2; shift 2 ;;
    *) folders+=("$1"); shift ;;
  esac
done
[ ${#folders[@]} -gt 0 ] || folders=(build build-asan)
for f in "${folders[@]}"; do
  log=$f/Testing/Temporary/LastTest.log
  [ -f "$log" ] || continue
  echo "== $f"
  awk '/^[0-9]+\/[0-9]+ Testing: /{name=$3} /^Test time = /{printf "%9.2f s  %s\n", $4, name; sum += $4; n++}
       END {printf "%9.2f s  in all, %d tests\n", sum, n > "/dev/stderr"}' "$log" 2>"$f/.test_times_sum" |
    sort -rn | { if [ "$top" -gt 0 ]; then head -n "$top"; else cat; fi; }
  cat "$f/.test_times_sum"
  rm -f "$f/.test_times_sum"
done
