#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless.
set -eu
cd "$(dirname "$0")"
bash scripts/setup.sh
bash scripts/build.sh
cd build
ctest --output-on-failure -j"$(nproc)" "$@"
