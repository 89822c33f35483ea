#!/usr/bin/env bash
# Fuzzes the game's file readers, the level writer against the level
# reader (level_roundtrip), and the shared level's file and chat code (bundle), with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-fuzz/ (clang):
#   scripts/fuzz.sh <bmp|level|level_roundtrip|ghost|settings|bundle|all> [seconds per target, default 600]
# "all" runs the six targets two at a time. Everything runs under nice -n 19.
# Seeds are made fresh from the game files of the plain build (build-rel/); what the fuzzer finds
# stays in build-fuzz/corpus/<target>/, crashing inputs in
# build-fuzz/artifacts/<target>/, and the output in build-fuzz/logs/<target>.log.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
what=${1:-}
seconds=${2:-600}
case "$what" in
  bmp|level|level_roundtrip|ghost|settings|bundle) targets=("$what") ;;
  all) targets=(bmp level level_roundtrip ghost settings bundle) ;;
  *) echo "usage: scripts/fuzz.sh <bmp|level|level_roundtrip|ghost|settings|bundle|all> [seconds]" >&2; exit 2 ;;
esac

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DZORBLAT_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the fuzzers asked for, and the two seed writers.
fuzzers=()
for t in "${targets[@]}"; do fuzzers+=("fuzz_$t"); done
nice -n 19 cmake --build "$build" -j2 --target "${fuzzers[@]}" fuzz_seeds fuzz_bundle_seeds
# The game files that seed the fuzzers come from the plain build of the game
# data (g++, build-rel): the generated images and the level folders. The
# bundle fuzzer alone needs none of them (its seeds come from levels/).
if [ "${targets[*]}" != bundle ]; then
  cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  nice -n 19 cmake --build build-rel -j2 --target game_images game_levels
fi

game=build-rel/game/Data
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{bmp,level,ghost,settings,bundle} "$build/logs"

# BMP: the generated images small enough to decode quickly, whole.
find "$game/Images" -name '*.bmp' -size -64k -exec cp {} "$seeds/bmp/" \; 2>/dev/null || true
# Levels and world ghosts as the build placed them in the game folder.
n=0
if [ -d "$game/levels" ]; then
  while IFS= read -r -d '' f; do
    n=$((n + 1))
    cp "$f" "$seeds/level/level$n.txt"
    if [ -f "$(dirname "$f")/wghost.pg" ]; then cp "$(dirname "$f")/wghost.pg" "$seeds/ghost/wghost$n.pg"; fi
  done < <(find "$game/levels" -name level.txt -print0)
fi
if [ "$n" -eq 0 ] && [ "${targets[*]}" != bundle ]; then echo "fuzz: no levels in $game/levels yet; the level fuzzer starts from nothing" >&2; fi
# Saved settings and recorded runs, written by the game's own writers.
"$build/fuzz/fuzz_seeds" "$seeds/settings" "$seeds/ghost"
# Shared levels made from the source levels and their proofs: files, codes and
# the codes' raw payloads.
"$build/fuzz/fuzz_bundle_seeds" levels "$seeds/bundle" >/dev/null

# The text formats share a few tokens worth trying.
cat >"$seeds/text.dict" <<'DICT'
"0"
"1"
"-1"
"100"
"101"
"-5"
"0.5"
"0.1"
"-0"
"1e-7"
"1e30"
"-1e30"
"nan"
"inf"
"2147483647"
"-2147483648"
"99999999999"
" "
"\x0a"
"\x0d\x0a"
DICT

# And the shared level's words.
cat >"$seeds/bundle.dict" <<'DICT'
"zorblat-level 1"
"zorblat-level "
"name "
"author "
"author"
"level "
"proof "
"end "
"ZL1:"
"ZL2:"
" R"
" LU"
" RU"
" -"
"# "
"\x0d\x0a"
"CON"
"COM1"
DICT

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_one() {
  local t=$1
  local corpus="$build/corpus/$t" artifacts="$build/artifacts/$t/"
  mkdir -p "$corpus" "$artifacts"
  local extra=() seeded="$seeds/${t%_roundtrip}"
  case "$t" in
    bmp) extra=(-max_len=65536) ;;
    bundle) extra=(-max_len=16384 -dict="$seeds/bundle.dict") ;;
    *) extra=(-max_len=16384 -dict="$seeds/text.dict") ;;
  esac
  echo "fuzz: $t for ${seconds}s (log $build/logs/$t.log)"
  local rc=0
  nice -n 19 "$build/fuzz/fuzz_$t" "$corpus" "$seeded" \
    -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "${extra[@]}" >"$build/logs/$t.log" 2>&1 || rc=$?
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^Done ' "$build/logs/$t.log" | sed "s/^/fuzz: $t: /" || true
  [ "$rc" -eq 0 ] || echo "fuzz: $t FOUND A PROBLEM (exit $rc): see $build/logs/$t.log and $artifacts" >&2
  return "$rc"
}

status=0
pids=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  if [ ${#pids[@]} -eq 2 ]; then
    for p in "${pids[@]}"; do wait "$p" || status=1; done
    pids=()
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
