#!/usr/bin/env bash
# The Windows build played under Wine: builds it (scripts/windows.sh), starts
# an X server (SDL's offscreen driver needs EGL, which Wine lacks, so the
# harness uses a real window there) and a private Wine prefix in
# build-windows/wineprefix, and runs the Wine tests of tests/wine_test.cpp.
# Installs what is missing; --install-only does only that.
# With ZORBLAT_PLAIN_BUILT=1 (test.sh) the plain build is taken as it is.
set -eu
cd "$(dirname "$0")/.."
start=$(date +%s)
if [ "${1:-}" != --install-only ] && [ "${ZORBLAT_PLAIN_BUILT:-0}" != 1 ]; then
  bash scripts/setup.sh
  bash scripts/build.sh
fi
. scripts/apt_missing.sh
install_missing wine_check wine wine64 xvfb xauth
[ "${1:-}" = --install-only ] && exit 0
bash scripts/windows.sh
built=$(date +%s)

export WINEPREFIX="$PWD/build-windows/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No .NET or browser engine: their installers would ask to download.
export WINEDLLOVERRIDES="mscoree,mshtml="
export ZORBLAT_WINDOWS_BUILD="$PWD/build-windows"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
  set -u
  wineboot --init >/dev/null 2>&1
  wineserver -w
  ./build/game_tests --gtest_filter="Wine.*"
  code=$?
  wineserver -k 2>/dev/null
  exit $code' || status=$?
echo "wine_check: build $(( built - start )) s, Wine tests $(( $(date +%s) - built )) s"
exit $status
