#!/usr/bin/env bash
# Builds the static SDL2, SDL2_mixer and FreeType that the Windows (x86-64,
# MinGW-w64) build links against, from Debian 12's own source packages at the
# versions this machine's libsdl2-dev, libsdl2-mixer-dev and libfreetype-dev
# come at, with Debian's patches.
#
# Usage: scripts/windows_deps.sh <deps folder>
#
# Leaves <deps folder>/prefix/{include,lib,lib/pkgconfig/{sdl2,SDL2_mixer,freetype2}.pc}.
# SDL2_mixer plays WAVE only: the game's sounds are all WAVE files, so no
# codec of any kind is built in or linked.
# A library whose stamp in the prefix names the same version, compiler and
# recipe, and whose files still match the checksums the stamp took when it was
# built, is not built again, so a second run takes seconds. A stamp is written
# last: a build stopped half-way leaves none and is done again. The folder is
# locked while this runs, so two clones can share it (scripts/windows.sh keeps
# it in the user's cache, outside every clone).
#
# The source packages come through a private apt setup kept under
# <deps folder>/apt: the machine's own sources, lists and caches are only read.
set -eu

if [ $# -ne 1 ]; then
  echo "usage: $0 <deps folder>" >&2
  exit 2
fi
mkdir -p "$1"
deps=$(cd "$1" && pwd)
exec 9>"$deps/.lock"
flock 9
prefix=$deps/prefix
host=x86_64-w64-mingw32
cc=$host-gcc-posix
cxx=$host-g++-posix
jobs=$(nproc)

# The stage timings, die() and sudo_cmd come with the shared source helpers.
deps_script=windows_deps
. "$(dirname "$0")/debian_sources.sh"

# --- Tools -----------------------------------------------------------------
stage tools
packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  dpkg-dev make xz-utils pkg-config debian-archive-keyring autoconf automake libtool)
install_missing windows_deps "${packages[@]}"
for t in "$cc" "$cxx" "$host-windres" "$host-ar" dpkg-source autoreconf libtoolize; do
  command -v "$t" >/dev/null || die "$t not found"
done

# --- Versions ----------------------------------------------------------------
stage versions
library_sources
echo "windows_deps: SDL2 from $sdl_pkg $sdl_ver, SDL2_mixer from $mix_pkg $mix_ver, FreeType from $ft_pkg $ft_ver"

# What goes into each library's stamp: a change here rebuilds it.
sdl_configure=(--disable-shared --enable-static --disable-video-vulkan)
# WAVE and nothing else: every music format and its decoders off, built in or
# loaded at run time, and no external player.
mix_configure=(--disable-shared --enable-static --disable-sdltest
  --enable-music-wave --disable-music-cmd
  --disable-music-ogg --disable-music-ogg-stb --disable-music-ogg-vorbis --disable-music-ogg-tremor
  --disable-music-flac --disable-music-flac-drflac --disable-music-flac-libflac
  --disable-music-mp3 --disable-music-mp3-drmp3 --disable-music-mp3-mpg123
  --disable-music-mod --disable-music-mod-modplug --disable-music-mod-xmp
  --disable-music-midi --disable-music-midi-timidity --disable-music-midi-native
  --disable-music-midi-fluidsynth
  --disable-music-opus)
ft_configure=(--disable-shared --enable-static --with-zlib=no --with-bzip2=no
  --with-png=no --with-harfbuzz=no --with-brotli=no)
cflags="-O2"
compiler="$cc $($cc -dumpfullversion)"
sdl_recipe="$sdl_pkg $sdl_ver | $compiler $cflags | ${sdl_configure[*]}"
ft_recipe="$ft_pkg $ft_ver | $compiler $cflags | ${ft_configure[*]}"
# SDL2_mixer is compiled against SDL2's headers: a new SDL2 rebuilds it.
mix_recipe="$mix_pkg $mix_ver | $compiler $cflags | ${mix_configure[*]} | on $sdl_pkg $sdl_ver"

sdl_files=("$prefix/lib/libSDL2.a" "$prefix/lib/pkgconfig/sdl2.pc" "$prefix/include/SDL2/SDL.h")
ft_files=("$prefix/lib/libfreetype.a" "$prefix/lib/pkgconfig/freetype2.pc" "$prefix/include/freetype2/ft2build.h")
mix_files=("$prefix/lib/libSDL2_mixer.a" "$prefix/lib/pkgconfig/SDL2_mixer.pc" "$prefix/include/SDL2/SDL_mixer.h")
need_sdl=1
need_mix=1
need_ft=1
# A stamp that is there but not good: another recipe, or files changed or lost.
stale() { # stamp name
  [ -f "$1" ] && echo "windows_deps: $2 in $prefix is of another recipe or damaged; building it again"
  return 0
}
stamp_ok "$prefix/.stamp-sdl2" "$sdl_recipe" "${sdl_files[@]}" && need_sdl=0
stamp_ok "$prefix/.stamp-freetype" "$ft_recipe" "${ft_files[@]}" && need_ft=0
# SDL2_mixer is built on the SDL2 of the prefix: a new SDL2 rebuilds it.
[ $need_sdl -eq 0 ] && stamp_ok "$prefix/.stamp-sdl2-mixer" "$mix_recipe" "${mix_files[@]}" && need_mix=0
[ $need_sdl -eq 0 ] || stale "$prefix/.stamp-sdl2" SDL2
[ $need_ft -eq 0 ] || stale "$prefix/.stamp-freetype" FreeType
[ $need_mix -eq 0 ] || stale "$prefix/.stamp-sdl2-mixer" SDL2_mixer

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

mkdir -p "$prefix"
# Nothing from the build machine may leak into a Windows configure.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH=
unset PKG_CONFIG_SYSROOT_DIR

if [ $need_ft -eq 1 ]; then
  stage "FreeType build"
  rm -f "$prefix/.stamp-freetype"
  src=$(unpack "$ft_pkg" "$ft_ver")
  build=$deps/build/freetype
  rm -rf "$build" && mkdir -p "$build"
  (cd "$build" &&
    "$src/configure" --host=$host --prefix="$prefix" "${ft_configure[@]}" \
      CC="$cc" CFLAGS="$cflags" >configure.log 2>&1 ||
    { tail -40 configure.log >&2; die "FreeType configure failed (see $build/configure.log)"; })
  make -C "$build" -j"$jobs" >"$build/make.log" 2>&1 ||
    { tail -40 "$build/make.log" >&2; die "FreeType build failed (see $build/make.log)"; }
  make -C "$build" install >>"$build/make.log" 2>&1 || die "FreeType install failed"
  # Built without zlib, libpng, bzip2, brotli and HarfBuzz: nothing may be
  # required of the linker but the library itself.
  if grep -E '^Requires(\.private)?: *[^ ]' "$prefix/lib/pkgconfig/freetype2.pc"; then
    die "freetype2.pc requires other packages"
  fi
  write_stamp "$prefix/.stamp-freetype" "$ft_recipe" "${ft_files[@]}"
fi

if [ $need_sdl -eq 1 ]; then
  stage "SDL2 build"
  rm -f "$prefix/.stamp-sdl2"
  src=$(unpack "$sdl_pkg" "$sdl_ver")
  build=$deps/build/sdl2
  rm -rf "$build" && mkdir -p "$build"
  (cd "$build" &&
    "$src/configure" --host=$host --prefix="$prefix" "${sdl_configure[@]}" \
      CC="$cc" CXX="$cxx" CFLAGS="$cflags" >configure.log 2>&1 ||
    { tail -40 configure.log >&2; die "SDL2 configure failed (see $build/configure.log)"; })
  # The game needs these; a header missing from the cross toolchain would
  # make configure drop one quietly.
  config_h=$build/include/SDL_config.h
  for want in SDL_VIDEO_DRIVER_WINDOWS SDL_VIDEO_OPENGL_WGL SDL_AUDIO_DRIVER_WASAPI \
    SDL_JOYSTICK_XINPUT SDL_HAPTIC_DINPUT SDL_THREAD_WINDOWS; do
    grep -qE "^#define $want 1" "$config_h" ||
      { sed -n '/^SDL2 Configure Summary/,$p' "$build/configure.log" >&2; die "SDL2 configure lacks $want"; }
  done
  if grep -E '^#define SDL_(AUDIO|VIDEO|EVENTS|JOYSTICK|HAPTIC|THREADS|TIMERS)_DISABLED 1' "$config_h"; then
    die "SDL2 configure disabled a subsystem the game needs"
  fi
  make -C "$build" -j"$jobs" >"$build/make.log" 2>&1 ||
    { tail -40 "$build/make.log" >&2; die "SDL2 build failed (see $build/make.log)"; }
  make -C "$build" install >>"$build/make.log" 2>&1 || die "SDL2 install failed"
  write_stamp "$prefix/.stamp-sdl2" "$sdl_recipe" "${sdl_files[@]}"
fi

if [ $need_mix -eq 1 ]; then
  stage "SDL2_mixer build"
  rm -f "$prefix/.stamp-sdl2-mixer"
  src=$(unpack "$mix_pkg" "$mix_ver")
  build=$deps/build/sdl2-mixer
  rm -rf "$build" && mkdir -p "$build"
  # Debian's source comes without configure; Debian's own build makes it the
  # same way (libtool's macros from the machine, the rest from acinclude).
  (cd "$src" && ACLOCAL="aclocal -I acinclude" AUTOHEADER=true autoreconf -fi) >"$build/autoreconf.log" 2>&1 ||
    { tail -40 "$build/autoreconf.log" >&2; die "SDL2_mixer autoreconf failed (see $build/autoreconf.log)"; }
  # SDL2 comes from the prefix through pkg-config (PKG_CONFIG_LIBDIR above).
  (cd "$build" &&
    "$src/configure" --host=$host --prefix="$prefix" "${mix_configure[@]}" \
      CC="$cc" CFLAGS="$cflags" >configure.log 2>&1 ||
    { tail -40 configure.log >&2; die "SDL2_mixer configure failed (see $build/configure.log)"; })
  # A misspelt switch is only warned about, and would leave its format on.
  if grep -E 'unrecognized options' "$build/configure.log" >&2; then
    die "SDL2_mixer configure does not know a switch above"
  fi
  grep -qE "^SDL_CFLAGS = .*-I$prefix/include/SDL2" "$build/Makefile" ||
    die "SDL2_mixer configure did not take SDL2 from $prefix"
  formats=$(grep -oE -- '-DMUSIC_[A-Z0-9_]+' "$build/Makefile" | sort -u | tr '\n' ' ')
  [ "$formats" = "-DMUSIC_WAV " ] || die "SDL2_mixer would play more than WAVE: $formats"
  # The library only: the sample players would need SDL2's static libraries
  # spelt out, and the game does not ship them.
  make -C "$build" -j"$jobs" build/libSDL2_mixer.la >"$build/make.log" 2>&1 ||
    { tail -40 "$build/make.log" >&2; die "SDL2_mixer build failed (see $build/make.log)"; }
  make -C "$build" install-hdrs install-lib >>"$build/make.log" 2>&1 || die "SDL2_mixer install failed"
  # WAVE needs nothing but SDL2: the linker is asked for nothing else.
  pc=$prefix/lib/pkgconfig/SDL2_mixer.pc
  if grep -E '^(Requires\.private|Libs\.private): *[^ ]' "$pc" ||
    ! grep -qE '^Requires: *sdl2( |$)' "$pc"; then
    die "SDL2_mixer.pc asks for more than SDL2"
  fi
  write_stamp "$prefix/.stamp-sdl2-mixer" "$mix_recipe" "${mix_files[@]}"
fi

[ $need_sdl -eq 0 ] && [ $need_mix -eq 0 ] && [ $need_ft -eq 0 ] &&
  echo "windows_deps: SDL2, SDL2_mixer and FreeType are up to date in $prefix"
stage ""
elapsed total "$script_start" "$(now)"
