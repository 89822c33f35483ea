#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless:
# first as built (build/), then again under the address and
# undefined-behaviour sanitizers (scripts/sanitize.sh, into build-asan/).
# Both always run; either failing fails the command. Arguments go to ctest.
set -eu
cd "$(dirname "$0")"
bash scripts/setup.sh
bash scripts/build.sh
status=0
(cd build && ctest --output-on-failure -j"$(nproc)" "$@") || status=$?
bash scripts/sanitize.sh "$@" || status=$?
exit $status
