#!/usr/bin/env bash
# Plays build-web/ (scripts/web.sh) in headless Chromium with a step script
# (see scripts/web_drive.js), serving the folder on 127.0.0.1. Installs
# Chromium (apt) and chrome-remote-interface (npm, into build-web-driver/)
# when missing.
# Usage: scripts/web_drive.sh <steps file>     (default: scripts/web_intro.steps)
set -eu
cd "$(dirname "$0")/.."
steps=${1:-scripts/web_intro.steps}
[ -f build-web/index.html ] || { echo "web_drive: build-web/ is not built (scripts/web.sh)" >&2; exit 1; }
. scripts/apt_missing.sh
install_missing web_drive chromium
driver=build-web-driver
if [ ! -d "$driver/node_modules/chrome-remote-interface" ]; then
  mkdir -p "$driver"
  (cd "$driver" && { [ -f package.json ] || npm init -y >/dev/null; } &&
    npm install --no-audit --no-fund chrome-remote-interface@0.34.0 >/dev/null)
fi
mkdir -p "$driver/shots"
port=$(( 8300 + $$ % 500 ))
python3 -m http.server --bind 127.0.0.1 -d build-web "$port" >"$driver/server.log" 2>&1 &
server=$!
profile=$(mktemp -d "$PWD/$driver/profile.XXXXXX")
trap 'kill $server 2>/dev/null; rm -rf "$profile"' EXIT
sleep 0.5
NODE_PATH=$PWD/$driver/node_modules node "$(pwd)/scripts/web_drive.js" "$(command -v chromium)" \
  "http://127.0.0.1:$port/index.html" "$steps" "$profile"
