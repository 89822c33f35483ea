#!/usr/bin/env bash
# Builds the Debian package build/package/zorblat_<version>_<arch>.deb from
# the build in build/, and checks it and its desktop files with lintian,
# desktop-file-validate and appstreamcli. Installs what is missing.
set -eu
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target zorblat zorblat-editor game_data game_icons packaging_files
rm -rf build/package
cpack --config build/CPackConfig.cmake -B build/package >/dev/null
deb=$(ls build/package/zorblat_*.deb)
echo "package: $deb ($(du -h "$deb" | cut -f1))"
dpkg-deb -f "$deb" Package Version Architecture Depends
echo "-- desktop-file-validate"
desktop-file-validate build/packaging/org.zorblat.zorblat.desktop
echo "-- appstreamcli validate"
appstreamcli validate --no-net --pedantic build/packaging/org.zorblat.zorblat.metainfo.xml
echo "-- lintian"
lintian --info --display-info --pedantic --fail-on error,warning "$deb"
echo "package: $deb checked"
