#!/usr/bin/env bash
# Plays the web build and the Linux build the same way and compares them:
# from the intro ("Fast Loading") through the menus to level 1, won with its
# stored solution put in frame by frame (the page's virtual clock, as in the
# headless runs). The player's ghost must be byte for byte the Linux one, and
# the level screen's and the win screen's pictures the Linux captures' (each
# channel within 1; a few pixels of the level screen's ghost preview round
# otherwise on SwiftShader). Then level 1 in the "Darkness" mode: its 30th
# frame, lit by the spot over the punk, must be the Linux one's. The saves
# must outlive a reload, and a refused one must be said once on the page.
# With ZORBLAT_WEB_BUILT=1 build-web/ is taken as it is.
set -eu
cd "$(dirname "$0")/.."
start=$(date +%s)
[ "${ZORBLAT_WEB_BUILT:-0}" = 1 ] || bash scripts/web.sh
# The Linux side: the harness, and the level tool that writes the solution's input.
if [ "${ZORBLAT_PLAIN_BUILT:-0}" != 1 ]; then
  jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
  cmake --build build -j"$jobs" --target headless_game leveltool >/dev/null
fi
driver=build-web-driver
out=$driver/check
rm -rf "$out"
mkdir -p "$out"

# The web runs.
bash scripts/web_drive.sh scripts/web_win1.steps
cp "$driver/shots/win1_level_screen.png" "$driver/shots/win1_result.png" "$driver/shots/win1_ghost.pg" "$out/"
bash scripts/web_drive.sh scripts/web_dark1.steps
cp "$driver/shots/dark1_frame30.png" "$out/"
# The profile outlives a reload; a storage that refuses writes is said once.
bash scripts/web_drive.sh scripts/web_saves.steps
bash scripts/web_drive.sh scripts/web_store.steps
# A link whose "#level=" part holds a level: taken into My levels, and stored.
bash scripts/web_drive.sh scripts/web_link.steps

# The Linux runs: the headless harness on a fresh copy of the game folder
# with no profile and no player's ghosts.
here=$PWD
fresh_game() {
  rm -rf "$out/linux-game"
  cp -r build/game "$out/linux-game"
  rm -f "$out/linux-game/Data/settings.save" "$out/linux-game/Data/preferences.txt"
  find "$out/linux-game/Data/levels" -name ghost.pg -delete
}
click() { echo "+$1 mouse $2 $3"; echo "+0 lbutton down"; echo "+50ms lbutton up"; }
# "Fast Loading", its fire thinned at a second a present, to the main menu.
to_main_menu() {
  echo "0 waitpixel 610 555 150 150 150"
  click 1 750 580
  echo "+0 step 1000"
  echo "+0 waitpixel 404 629 150 150 150"
  echo "+0 step 1"
}
# "Play", the pack, level 1's screen.
to_level_screen() {
  click 1 500 150
  click 2 500 250
  echo "+0 waitpixel 404 29 150 150 150"
  click 1 500 50
  echo "+0 waitpixel 784 744 150 150 150"
}
game=$out/linux-game
fresh_game
{
  to_main_menu
  to_level_screen
  echo "+1 capture $here/$out/linux_level_screen.bmp"
  # A capture holds back the input of its own frame until it is shown, and
  # the lines after that input count from the frame it was meant for: the
  # solution starts a frame after the capture, its frames all whole.
  sed '1s/^+0 /+1 /' "$driver/level1_solution.script"
  echo "+0 waitregion 100 260 900 440 143 73 73 0"
  echo "+20 capture $here/$out/linux_result.bmp"
  echo "+0 copy Data\\levels\\ZB_V.R.N\\level1\\ghost.pg $here/$out/linux_ghost.pg"
  echo "+1 close"
} >"$out/linux.script"
build/headless_game --dir "$game" --script "$out/linux.script" --max-frames 20000 --intro manual
fresh_game
{
  to_main_menu
  # "Options", "Darkness", "Back"; level 1, walking right, its 30th frame
  # (web_dark1.schedule holds the page on the same one).
  click 1 500 250
  echo "+0 waitpixel 104 574 150 150 150"
  click 1 62 362
  click 2 70 765
  echo "+0 waitpixel 404 629 150 150 150"
  to_level_screen
  echo "+1 mouse 880 765"; echo "+0 lbutton down"; echo "+0 key RIGHT down"; echo "+1 lbutton up"
  echo "+29 capture $here/$out/linux_dark30.bmp"
  echo "+1 key RIGHT up"
  echo "+1 close"
} >"$out/linux_dark.script"
build/headless_game --dir "$game" --script "$out/linux_dark.script" --max-frames 20000 --intro manual

failed=0
if cmp -s "$out/linux_ghost.pg" "$out/win1_ghost.pg"; then
  echo "web_check: the player's ghost of level 1 is the Linux one"
else
  echo "web_check: the player's ghost of level 1 differs from the Linux one" >&2
  failed=1
fi
# web_link.steps holds Easy 3 as the editor exports it.
if cmp -s levels/ZB_V.R.N/level3/level.txt "$out/link_level.txt"; then
  echo "web_check: the level given by the link is in My levels, stored in the browser"
else
  echo "web_check: the level given by the link is not in My levels as it was given" \
    "(or Easy 3 changed: export it again into scripts/web_link.steps)" >&2
  failed=1
fi
python3 scripts/web_compare.py "$out/linux_level_screen.bmp" "$out/win1_level_screen.png" 1 100 || failed=1
python3 scripts/web_compare.py "$out/linux_result.bmp" "$out/win1_result.png" 1 0 || failed=1
python3 scripts/web_compare.py "$out/linux_dark30.bmp" "$out/dark1_frame30.png" 1 0 || failed=1
echo "web_check: $([ $failed -eq 0 ] && echo passed || echo FAILED) in $(( $(date +%s) - start )) s"
exit $failed
