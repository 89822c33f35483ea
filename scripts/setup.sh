#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, if it is missing.
set -eu
packages=(build-essential cmake pkg-config git ccache
  libsdl2-dev libsdl2-mixer-dev libgl-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  libfreetype-dev libfontconfig-dev fontconfig
  fonts-kaushanscript fonts-lobster fonts-dejavu-core
  googletest libgtest-dev clang libclang-rt-dev xvfb xauth
  dpkg-dev file lintian appstream desktop-file-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}" ||
    { $sudo_cmd apt-get update && $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"; }
fi
