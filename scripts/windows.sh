#!/usr/bin/env bash
# Builds the Windows x86-64 release, cross-compiled with MinGW-w64, and packs
# build-windows/zorblat-windows-x64.zip. Installs what is missing. SDL2,
# SDL2_mixer and FreeType are built from Debian's own sources once a machine
# and kept in the user's cache ($XDG_CACHE_HOME, else ~/.cache, under
# zorblat/windows-deps), where every clone finds them; the images and sounds
# come from the Linux build's game folder.
set -eu
cd "$(dirname "$0")/.."
start=$(date +%s)
# With ZORBLAT_PLAIN_BUILT=1 (test.sh) the plain build is taken as it is.
if [ "${ZORBLAT_PLAIN_BUILT:-0}" != 1 ]; then
  bash scripts/setup.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target game_data leveltool
fi
deps=${XDG_CACHE_HOME:-$HOME/.cache}/zorblat/windows-deps
bash scripts/windows_deps.sh "$deps"
. scripts/apt_missing.sh
install_missing windows zip
cmake -S . -B build-windows \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DZORBLAT_DEPS_PREFIX="$deps/prefix" \
  -DZORBLAT_HOST_GAME_DIR="$PWD/build/game" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-windows -j"$(nproc)" --target zorblat zorblat-editor headless_game windows_tests

# The release: the game folder as built, with the executable stripped and a
# short README, and no profile or ghost of anyone's.
stage=build-windows/release/zorblat
rm -rf build-windows/release
mkdir -p "$stage"
cp -r build-windows/game/. "$stage/"
rm -f "$stage/Data/settings.save"
find "$stage/Data/levels" -name ghost.pg -delete
x86_64-w64-mingw32-strip "$stage/zorblat.exe" "$stage/zorblat-editor.exe"
sed 's/$/\r/' packaging/windows/README.txt >"$stage/README.txt"
rm -f build-windows/zorblat-windows-x64.zip
(cd build-windows/release && zip -qr ../zorblat-windows-x64.zip zorblat)
echo "windows: build-windows/zorblat-windows-x64.zip ($(du -h build-windows/zorblat-windows-x64.zip | cut -f1)) in $(( $(date +%s) - start )) s"
