#!/usr/bin/env bash
# Builds the web version (emscripten) and writes build-web/: index.html, the
# game's script and wasm, and the data package with its loader. Serve that
# folder with any static server, e.g. python3 -m http.server -d build-web.
# Installs what is missing. SDL2, SDL2_mixer and FreeType are built from
# Debian's own sources once a machine and kept in the user's cache
# ($XDG_CACHE_HOME, else ~/.cache, under zorblat/web-deps); the images and
# sounds come from the Linux build's game folder. The CMake tree is
# build-emscripten/.
set -eu
# Debian's emscripten runs its JavaScript tools on the machine's node, which
# finds their modules (acorn) only here.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
cd "$(dirname "$0")/.."
start=$(date +%s)
# Two jobs at most: the machine's cores are shared.
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
if [ "${ZORBLAT_PLAIN_BUILT:-0}" != 1 ]; then
  bash scripts/setup.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$jobs" --target game_data
fi
deps=${XDG_CACHE_HOME:-$HOME/.cache}/zorblat/web-deps
mkdir -p build-emscripten
bash scripts/web_deps.sh "$deps" build-emscripten/deps.txt
emcmake cmake -S . -B build-emscripten \
  -DZORBLAT_WEB_DEPS="$(cat build-emscripten/deps.txt)" \
  -DZORBLAT_HOST_GAME_DIR="$PWD/build/game" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-emscripten -j"$jobs" --target zorblat web_data

out=build-web
rm -rf "$out"
mkdir -p "$out"
cp platform/web/index.html "$out/"
cp build-emscripten/game/zorblat.js build-emscripten/game/zorblat.wasm "$out/"
cp build-emscripten/zorblat.data build-emscripten/zorblat-data.js "$out/"
raw=$(du -cb "$out"/* | tail -n 1 | cut -f1)
packed=0
for f in "$out"/*; do packed=$(( packed + $(gzip -9c "$f" | wc -c) )); done
echo "web: $out ($(( raw / 1000 )) kB, $(( packed / 1000 )) kB compressed by gzip -9) in $(( $(date +%s) - start )) s"
