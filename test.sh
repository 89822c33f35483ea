#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless:
# first as built (build/), then the Windows build under Wine
# (scripts/wine_check.sh, into build-windows/), then again under the address
# and undefined-behaviour sanitizers (scripts/sanitize.sh, into build-asan/).
# All always run; any failing fails the command. Arguments go to ctest.
set -eu
cd "$(dirname "$0")"
bash scripts/setup.sh
bash scripts/build.sh
status=0
(cd build && ctest --output-on-failure -j"$(nproc)" "$@") || status=$?
bash scripts/wine_check.sh || status=$?
bash scripts/sanitize.sh "$@" || status=$?
exit $status
