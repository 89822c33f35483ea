#!/usr/bin/env bash
# Plays levels in the web build and in the Linux harness the same way: from
# the main menu through "Play", the level's list and its tile, each won with
# its stored solution put in frame by frame (the page's virtual clock), then
# 'Z' back to the pack menu for the next. The player's ghost of every level
# must be byte for byte the Linux one. A picture halfway through each
# solution and each win screen are kept for a look.
# Usage: scripts/web_levels.sh [<pack>/<level> ...]   (default: all thirty,
#        e.g. ZB1/level5 ZB_V.R.N/level12)
# ZORBLAT_WEB_VIEWPORT="<width> <height>" sizes the page (default 1000 920,
# where the canvas is 1000 x 800, the picture's own size); the clicks and
# the scheduled pointer are mapped through whatever size the canvas gets.
# Needs build-web/ (scripts/web.sh) and the Linux build's headless_game and
# leveltool (scripts/build.sh).
set -eu
cd "$(dirname "$0")/.."
start=$(date +%s)
for need in build-web/index.html build/headless_game build/tools/leveltool/leveltool; do
  [ -e "$need" ] || { echo "web_levels: $need is missing (scripts/web.sh, scripts/build.sh)" >&2; exit 1; }
done
if [ $# -eq 0 ]; then
  set -- ZB1/level{1..6} ZB_V.R.N/level{1..24}
fi
driver=build-web-driver
out=$driver/levels
rm -rf "$out"
mkdir -p "$out"
here=$PWD

# Where a level's list button and tile are on the pack menu and the list.
place() {  # <pack>/<level>: sets list_x list_y tile_y
  local pack=${1%/*} n=${1##*level}
  list_x=500
  if [ "$pack" = ZB1 ]; then
    list_y=550 tile=$((n - 1))
  elif [ "$n" -le 8 ]; then
    list_y=250 tile=$((n - 1))
  elif [ "$n" -le 16 ]; then
    list_y=350 tile=$((n - 9))
  else
    list_y=450 tile=$((n - 17))
  fi
  tile_y=$((50 + 100 * tile))
}
name_of() { echo "${1%/*}_${1##*/}"; }
. scripts/harness_lines.sh

# The web session.
steps=$out/levels.steps
{
  echo "query ?clock=virtual"
  echo "viewport ${ZORBLAT_WEB_VIEWPORT:-1000 920}"
  echo "frames 5"
  echo "click 750 580"
  echo "presentms 1000"
  echo "waitpixel 404 629 150 150 150"
  echo "presentms 1"
  echo "frames 5"
  echo "click 500 150"
  echo "waitpixel 404 529 150 150 150"
  for level in "$@"; do
    place "$level"
    name=$(name_of "$level")
    solution_lines "$level" >"$out/$name.script"
    ghost=/save/Data/levels/$level/ghost.pg
    echo "click $list_x $list_y"
    echo "waitpixel 404 29 150 150 150"
    echo "click 500 $tile_y"
    echo "waitpixel 784 744 150 150 150"
    half=$(awk '{ sub(/^\+/, "", $1); t += $1 } END { print int(t / 2) }' "$out/$name.script")
    echo "schedule $out/$name.script 2 hold $half"
    echo "waithold"
    echo "canvasshot $out/web_${name}_play.png"
    echo "release"
    echo "waitschedule"
    echo "waitexpect FS.analyzePath('$ghost').exists"
    echo "frames 20"
    echo "canvasshot $out/web_${name}_won.png"
    echo "key z"
    echo "waitpixel 404 529 150 150 150"
    echo "copy $ghost $out/web_$name.pg"
  done
} >"$steps"
bash scripts/web_drive.sh "$steps" | grep -v '^page error: \(WARNING\|TODO\)' || {
  echo "web_levels: the web session failed" >&2
  exit 1
}

# The Linux session, on a fresh copy of the game folder with no profile and
# no player's ghosts.
game=$out/linux-game
fresh_game "$game"
{
  to_main_menu
  click 1 500 150
  echo "+0 waitpixel 404 529 150 150 150"
  for level in "$@"; do
    place "$level"
    click 1 "$list_x" "$list_y"
    echo "+0 waitpixel 404 29 150 150 150"
    click 1 500 "$tile_y"
    echo "+0 waitpixel 784 744 150 150 150"
    sed '1s/^+0 /+1 /' "$out/$(name_of "$level").script"
    echo "+0 waitregion 100 260 900 440 143 73 73 0"
    echo "+10 key Z down"
    echo "+1 key Z up"
    echo "+0 waitpixel 404 529 150 150 150"
  done
  echo "+1 close"
} >"$out/linux.script"
build/headless_game --dir "$game" --script "$out/linux.script" --max-frames 200000 --intro manual

failed=0
for level in "$@"; do
  name=$(name_of "$level")
  if cmp -s "$game/Data/levels/$level/ghost.pg" "$out/web_$name.pg"; then
    echo "web_levels: $level won, its ghost the Linux one"
  else
    echo "web_levels: $level: the player's ghost is NOT the Linux one" >&2
    failed=1
  fi
done
echo "web_levels: $# levels $([ $failed -eq 0 ] && echo passed || echo FAILED) in $(( $(date +%s) - start )) s"
exit $failed
