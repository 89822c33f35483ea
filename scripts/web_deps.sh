#!/usr/bin/env bash
# Builds the static SDL2, SDL2_mixer and FreeType that the web build
# (emscripten) links against, from Debian 12's own source packages at the
# versions this machine's libsdl2-dev, libsdl2-mixer-dev and libfreetype-dev
# come at, with Debian's patches. Emscripten's own "ports" of these libraries
# are downloaded from the internet when first used; these are not.
#
# Usage: scripts/web_deps.sh <deps folder> [<prefix list file>]
#
# Each library goes into a folder of its own named by its source version,
# <deps folder>/<library>-<version>/{include,lib}, so clones on other versions
# keep theirs. The prefix list file, when given, gets the three folders as a
# CMake list (for CMAKE_PREFIX_PATH).
# SDL2_mixer plays WAVE only: the game's sounds are all WAVE files.
# A library whose stamp names the same version, compiler and recipe, and
# whose files still match the checksums the stamp took when it was built, is
# not built again. A stamp is written last: a build stopped half-way leaves
# none and is done again. The folder is locked while this runs, so two clones
# can share it (scripts/web.sh keeps it in the user's cache).
#
# The source packages come through a private apt setup kept under
# <deps folder>/apt: the machine's own sources, lists and caches are only read.
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 <deps folder> [<prefix list file>]" >&2
  exit 2
fi
mkdir -p "$1"
deps=$(cd "$1" && pwd)
list_file=${2:-}
exec 9>"$deps/.lock"
flock 9
# Kept to two jobs: the machine's cores are shared with other work.
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))

# The stage timings, die() and sudo_cmd come with the shared source helpers.
deps_script=web_deps
. "$(dirname "$0")/debian_sources.sh"

# --- Tools -----------------------------------------------------------------
stage tools
packages=(emscripten binaryen cmake make dpkg-dev xz-utils debian-archive-keyring)
install_missing web_deps "${packages[@]}"
for t in emcc emcmake emmake dpkg-source; do
  command -v "$t" >/dev/null || die "$t not found"
done

# --- Versions ----------------------------------------------------------------
stage versions
library_sources
echo "web_deps: SDL2 from $sdl_pkg $sdl_ver, SDL2_mixer from $mix_pkg $mix_ver, FreeType from $ft_pkg $ft_ver"

# Folders are named by version without the epoch (file_version).
sdl_prefix=$deps/sdl2-$(file_version "$sdl_ver")
mix_prefix=$deps/sdl2-mixer-$(file_version "$mix_ver")-on-sdl2-$(file_version "$sdl_ver")
ft_prefix=$deps/freetype-$(file_version "$ft_ver")

# What goes into each library's stamp: a change here rebuilds it.
# No threads: a page served by any static server cannot have the shared
# memory that wasm threads need. No dynamic loading, no assembly.
sdl_cmake=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_LOADSO=OFF -DSDL_ASSEMBLY=OFF -DSDL_ATOMIC=OFF)
# WAVE and nothing else.
mix_cmake=(-DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_INSTALL=ON
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_FLAC=OFF
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF)
ft_cmake=(-DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON)
cflags="-O2"
compiler="emcc $(emcc -dumpversion 2>/dev/null || emcc --version | head -n 1)"
sdl_recipe="$sdl_pkg $sdl_ver | $compiler $cflags | ${sdl_cmake[*]}"
ft_recipe="$ft_pkg $ft_ver | $compiler $cflags | ${ft_cmake[*]}"
mix_recipe="$mix_pkg $mix_ver | $compiler $cflags | ${mix_cmake[*]} | on $sdl_pkg $sdl_ver"

sdl_files=("$sdl_prefix/lib/libSDL2.a" "$sdl_prefix/include/SDL2/SDL.h")
ft_files=("$ft_prefix/lib/libfreetype.a" "$ft_prefix/include/freetype2/ft2build.h")
mix_files=("$mix_prefix/lib/libSDL2_mixer.a" "$mix_prefix/include/SDL2/SDL_mixer.h")
need_sdl=1
need_mix=1
need_ft=1
stale() { # stamp name
  [ -f "$1" ] && echo "web_deps: $2 in $(dirname "$1") is of another recipe or damaged; building it again"
  return 0
}
stamp_ok "$sdl_prefix/.stamp" "$sdl_recipe" "${sdl_files[@]}" && need_sdl=0
stamp_ok "$ft_prefix/.stamp" "$ft_recipe" "${ft_files[@]}" && need_ft=0
[ $need_sdl -eq 0 ] && stamp_ok "$mix_prefix/.stamp" "$mix_recipe" "${mix_files[@]}" && need_mix=0
[ $need_sdl -eq 0 ] || stale "$sdl_prefix/.stamp" SDL2
[ $need_ft -eq 0 ] || stale "$ft_prefix/.stamp" FreeType
[ $need_mix -eq 0 ] || stale "$mix_prefix/.stamp" SDL2_mixer

# --- Fetch -------------------------------------------------------------------

fetch_list=()
[ $need_sdl -eq 1 ] && [ ! -f "$(dsc_of "$sdl_pkg" "$sdl_ver")" ] && fetch_list+=("$sdl_pkg=$sdl_ver")
[ $need_mix -eq 1 ] && [ ! -f "$(dsc_of "$mix_pkg" "$mix_ver")" ] && fetch_list+=("$mix_pkg=$mix_ver")
[ $need_ft -eq 1 ] && [ ! -f "$(dsc_of "$ft_pkg" "$ft_ver")" ] && fetch_list+=("$ft_pkg=$ft_ver")
if [ ${#fetch_list[@]} -gt 0 ]; then
  stage fetch
  fetch_sources "${fetch_list[@]}"
fi

# --- Build -------------------------------------------------------------------

# Configures, builds and installs one CMake project with emscripten.
cmake_build() { # name src build prefix options...
  local name=$1 src=$2 build=$3 prefix=$4
  shift 4
  rm -rf "$build" "$prefix" && mkdir -p "$build"
  emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$deps" "$@" >"$build/configure.log" 2>&1 ||
    { tail -40 "$build/configure.log" >&2; die "$name configure failed (see $build/configure.log)"; }
  cmake --build "$build" -j"$jobs" >"$build/make.log" 2>&1 ||
    { tail -40 "$build/make.log" >&2; die "$name build failed (see $build/make.log)"; }
  cmake --install "$build" >>"$build/make.log" 2>&1 || die "$name install failed"
}

if [ $need_ft -eq 1 ]; then
  stage "FreeType build"
  src=$(unpack "$ft_pkg" "$ft_ver")
  cmake_build FreeType "$src" "$deps/build/freetype" "$ft_prefix" "${ft_cmake[@]}"
  write_stamp "$ft_prefix/.stamp" "$ft_recipe" "${ft_files[@]}"
fi

if [ $need_sdl -eq 1 ]; then
  stage "SDL2 build"
  src=$(unpack "$sdl_pkg" "$sdl_ver")
  cmake_build SDL2 "$src" "$deps/build/sdl2" "$sdl_prefix" "${sdl_cmake[@]}"
  config_h=$sdl_prefix/include/SDL2/SDL_config.h
  for want in SDL_VIDEO_DRIVER_EMSCRIPTEN SDL_AUDIO_DRIVER_EMSCRIPTEN SDL_JOYSTICK_EMSCRIPTEN; do
    grep -qE "^#define $want 1" "$config_h" || die "SDL2 was configured without $want"
  done
  if grep -E '^#define SDL_(AUDIO|VIDEO|EVENTS|JOYSTICK|TIMERS)_DISABLED 1' "$config_h"; then
    die "SDL2 configure disabled a subsystem the game needs"
  fi
  write_stamp "$sdl_prefix/.stamp" "$sdl_recipe" "${sdl_files[@]}"
fi

if [ $need_mix -eq 1 ]; then
  stage "SDL2_mixer build"
  src=$(unpack "$mix_pkg" "$mix_ver")
  cmake_build SDL2_mixer "$src" "$deps/build/sdl2-mixer" "$mix_prefix" "${mix_cmake[@]}" \
    -DCMAKE_PREFIX_PATH="$sdl_prefix" -DSDL2_DIR="$sdl_prefix/lib/cmake/SDL2"
  grep -qE -- "-DMUSIC_WAV" "$deps/build/sdl2-mixer/CMakeFiles/SDL2_mixer.dir/flags.make" ||
    die "SDL2_mixer was built without WAVE"
  formats=$(grep -oE -- '-DMUSIC_[A-Z0-9_]+' "$deps/build/sdl2-mixer/CMakeFiles/SDL2_mixer.dir/flags.make" | sort -u | tr '\n' ' ')
  [ "$formats" = "-DMUSIC_WAV " ] || die "SDL2_mixer would play more than WAVE: $formats"
  write_stamp "$mix_prefix/.stamp" "$mix_recipe" "${mix_files[@]}"
fi

[ $need_sdl -eq 0 ] && [ $need_mix -eq 0 ] && [ $need_ft -eq 0 ] &&
  echo "web_deps: SDL2, SDL2_mixer and FreeType are up to date in $deps"
if [ -n "$list_file" ]; then
  echo "$sdl_prefix;$mix_prefix;$ft_prefix" >"$list_file"
fi
stage ""
elapsed total "$script_start" "$(now)"
