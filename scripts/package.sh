#!/usr/bin/env bash
# Builds the Debian package build/package/zorblat_<version>_<arch>.deb from
# the build in build/, and checks it and its desktop files with lintian,
# desktop-file-validate and appstreamcli. Installs what is missing. The
# metainfo's screenshots are taken into build/package/screenshots.
set -eu
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target zorblat zorblat-editor headless_game game_data game_icons packaging_files
rm -rf build/package
cpack --config build/CPackConfig.cmake -B build/package >/dev/null
deb=$(ls build/package/zorblat_*.deb)
echo "package: $deb ($(du -h "$deb" | cut -f1))"
dpkg-deb -f "$deb" Package Version Architecture Depends
# The screenshots, from a fresh copy of the game folder (no profile, no ghosts).
shots=build/package/screenshots
mkdir -p "$shots/game"
cp -r build/game/Data build/game/*.otf "$shots/game/"
rm -f "$shots/game/Data/settings.save" "$shots/game/Data/preferences.txt"
find "$shots/game" -name ghost.pg -delete
sed "s#@OUT@#$PWD/$shots#g" packaging/linux/screenshots.script >"$shots/game/screenshots.script"
build/headless_game --dir "$shots/game" --script "$shots/game/screenshots.script" --max-frames 5000
rm -rf "$shots/game"
echo "screenshots: $(ls "$shots" | tr '\n' ' ')"
echo "-- desktop-file-validate"
desktop-file-validate build/packaging/org.zorblat.zorblat.desktop
echo "-- appstreamcli validate"
appstreamcli validate --no-net --pedantic build/packaging/org.zorblat.zorblat.metainfo.xml
echo "-- lintian"
lintian --display-info --pedantic --fail-on error,warning "$deb"
echo "package: $deb checked"
