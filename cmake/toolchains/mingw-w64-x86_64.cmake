# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 compilers.
#
#   cmake -S . -B build-windows \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
#     -DZORBLAT_DEPS_PREFIX=$HOME/.cache/zorblat/windows-deps/prefix
#
# ZORBLAT_DEPS_PREFIX is where scripts/windows_deps.sh installed the static
# SDL2, SDL2_mixer and FreeType; it may also come from the environment.
#
# The -posix compilers use the winpthreads thread model: the default win32
# one has no std::thread, std::mutex or std::condition_variable.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_zorblat_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_zorblat_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_zorblat_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_zorblat_triple}-windres)
set(CMAKE_AR ${_zorblat_triple}-ar CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${_zorblat_triple}-ranlib CACHE FILEPATH "Ranlib")

if(NOT DEFINED ZORBLAT_DEPS_PREFIX AND DEFINED ENV{ZORBLAT_DEPS_PREFIX})
  set(ZORBLAT_DEPS_PREFIX "$ENV{ZORBLAT_DEPS_PREFIX}")
endif()
if(DEFINED ZORBLAT_DEPS_PREFIX)
  get_filename_component(ZORBLAT_DEPS_PREFIX "${ZORBLAT_DEPS_PREFIX}" ABSOLUTE)
  # try_compile() projects read this file again but get no cache; hand the
  # prefix on to them.
  set(ENV{ZORBLAT_DEPS_PREFIX} "${ZORBLAT_DEPS_PREFIX}")
  list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZORBLAT_DEPS_PREFIX)
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${_zorblat_triple} ${ZORBLAT_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must see the Windows libraries only, never the build machine's.
# The .pc files carry absolute paths, so no sysroot is prepended to them.
if(DEFINED ZORBLAT_DEPS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${ZORBLAT_DEPS_PREFIX}/lib/pkgconfig")
else()
  set(ENV{PKG_CONFIG_LIBDIR} "/usr/${_zorblat_triple}/lib/pkgconfig")
endif()
set(ENV{PKG_CONFIG_PATH} "")
unset(ENV{PKG_CONFIG_SYSROOT_DIR})
# Nor may FindPkgConfig add CMAKE_PREFIX_PATH folders to its search.
set(PKG_CONFIG_USE_CMAKE_PREFIX_PATH OFF)
