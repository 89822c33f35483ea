#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game. Without a display it
# runs under Xvfb.
set -eu
cd "$(dirname "$0")"
bash scripts/setup.sh
bash scripts/build.sh
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/game/zorblat
else
  echo "run: no display; running under Xvfb"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./build/game/zorblat
fi
