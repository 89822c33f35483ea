#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, if it is missing.
set -eu
packages=(build-essential cmake pkg-config git ccache
  libsdl2-dev libsdl2-mixer-dev libgl-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  libfreetype-dev libfontconfig-dev fontconfig
  fonts-kaushanscript fonts-lobster fonts-dejavu-core
  googletest libgtest-dev clang libclang-rt-dev xvfb xauth
  dpkg-dev file lintian appstream desktop-file-utils)
. "$(dirname "$0")/apt_missing.sh"
install_missing setup "${packages[@]}"
