#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless:
# the plain build's suite (build/), the web build played in headless Chromium
# beside the Linux harness (scripts/web_check.sh, into build-web/), the
# Windows build under Wine (scripts/wine_check.sh, into build-windows/) and
# the suite again under the address and undefined-behaviour sanitizers
# (scripts/sanitize.sh, into build-asan/). The Wine check waits on Wine far more than it computes, so it
# runs beside the other two, its output kept in build-windows/wine_check.log
# and shown at the end. All always run; any failing fails the command.
# Arguments go to ctest. Prints when each part started and ended.
set -eu
cd "$(dirname "$0")"
start=$(date +%s)
mark() { echo "test: $* at $(( $(date +%s) - start )) s"; }
bash scripts/setup.sh
bash scripts/build.sh
bash scripts/wine_check.sh --install-only
mark "plain build done"
# The parts below take build/ as it is now: nothing rebuilds it while its
# tests run.
export ZORBLAT_PLAIN_BUILT=1
mkdir -p build-windows
status=0
wine_log=build-windows/wine_check.log
(
  code=0
  bash scripts/wine_check.sh >"$wine_log" 2>&1 || code=$?
  echo "test: Wine check done at $(( $(date +%s) - start )) s" >>"$wine_log"
  exit $code
) &
wine=$!
(cd build && ctest --output-on-failure -j"$(nproc)" "$@") || status=$?
mark "plain tests done"
bash scripts/web_check.sh || status=$?
mark "web build and check done"
bash scripts/sanitize.sh "$@" || status=$?
mark "sanitized build and tests done"
wine_status=0
wait $wine || wine_status=$?
echo "---- the Wine check (scripts/wine_check.sh), beside the suites ----"
cat "$wine_log"
[ $wine_status -eq 0 ] || status=$wine_status
mark "all done, exit $status"
exit $status
