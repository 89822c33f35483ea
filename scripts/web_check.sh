#!/usr/bin/env bash
# Plays the web build and the Linux build the same way and compares them:
# from the intro ("Fast Loading") through the menus to level 1, won with its
# stored solution put in frame by frame (the page's virtual clock, as in the
# headless runs). The player's ghost must be byte for byte the Linux one, and
# the main menu's, the level screen's, the attempt's first and the win
# screen's pictures the Linux captures' (each channel within 1; a few pixels
# of the level screen's ghost preview round otherwise on SwiftShader). The
# ghost and the profile must outlive a reload byte for byte. Then level 1 in
# the "Darkness" mode: its 30th frame, lit by the spot over the punk, must be
# the Linux one's. The profile must outlive a reload after the intro alone,
# and a refused save must be said once on the page; "Cool Fire" must reach
# the main menu as "Fast Loading" does, and a gamepad must work the menus.
# The sound must come out once a click lets it, and a level of each other
# list must be won as on Linux.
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

. scripts/harness_lines.sh
# The web runs; web_win1.steps schedules level 1's stored solution.
mkdir -p "$driver"
solution_lines ZB_V.R.N/level1 >"$driver/level1_solution.script"
bash scripts/web_drive.sh scripts/web_win1.steps
for f in menu.png level_screen.png frame1.png result.png ghost.pg ghost_reloaded.pg profile.save profile_reloaded.save; do
  cp "$driver/shots/win1_$f" "$out/"
done
bash scripts/web_drive.sh scripts/web_dark1.steps
cp "$driver/shots/dark1_frame30.png" "$out/"
# The profile outlives a reload; a storage that refuses writes is said once.
bash scripts/web_drive.sh scripts/web_saves.steps
bash scripts/web_drive.sh scripts/web_store.steps
# A link whose "#level=" part holds a level: taken into My levels, and stored.
bash scripts/web_drive.sh scripts/web_link.steps
# The intro's other choice, "Cool Fire", reaches the main menu too.
bash scripts/web_drive.sh scripts/web_coolfire.steps
# A gamepad alone, the browser's own kind, through the menus into level 1.
bash scripts/web_drive.sh scripts/web_pad.steps
# The sound: held until the first click, then the intro's fire, the menus'
# music and clicks, and level 1 (what SDL's audio node puts out).
bash scripts/web_drive.sh scripts/web_sound.steps
cp "$driver/shots/sound.wav" "$out/"

# The Linux runs: the headless harness on a fresh copy of the game folder
# with no profile and no player's ghosts.
here=$PWD
# "Play", the pack, level 1's screen.
to_level_screen() {
  click 1 500 150
  click 2 500 250
  echo "+0 waitpixel 404 29 150 150 150"
  click 1 500 50
  echo "+0 waitpixel 784 744 150 150 150"
}
game=$out/linux-game
fresh_game "$game"
{
  to_main_menu
  # The menu shows the same picture every pass.
  echo "+5 capture $here/$out/linux_menu.bmp"
  to_level_screen
  echo "+1 capture $here/$out/linux_level_screen.bmp"
  # A capture holds back the input of its own frame until it is shown, and
  # the lines after that input count from the frame it was meant for: the
  # solution starts a frame after the capture, its frames all whole. The
  # attempt's first picture is the frame of the button's press (the page
  # holds the one after it puts that input in), captured after the rest of
  # that frame's input.
  sed '1s/^+0 /+1 /' "$driver/level1_solution.script" |
    awk -v shot="$here/$out/linux_frame1.bmp" 'NR > 2 && !done && $1 != "+0" { print "+0 capture " shot; done = 1 } { print }'
  echo "+0 waitregion 100 260 900 440 143 73 73 0"
  echo "+20 capture $here/$out/linux_result.bmp"
  echo "+0 copy Data\\levels\\ZB_V.R.N\\level1\\ghost.pg $here/$out/linux_ghost.pg"
  echo "+1 close"
} >"$out/linux.script"
build/headless_game --dir "$game" --script "$out/linux.script" --max-frames 20000 --intro manual
fresh_game "$game"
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
same() {  # <file> <file> <what they are>
  if cmp -s "$1" "$2"; then
    echo "web_check: $3: the same"
  else
    echo "web_check: $3: NOT the same" >&2
    failed=1
  fi
}
same "$out/linux_ghost.pg" "$out/win1_ghost.pg" "the player's ghost of level 1 and the Linux one"
same "$out/win1_ghost.pg" "$out/win1_ghost_reloaded.pg" "the player's ghost of level 1 before and after a reload"
same "$out/win1_profile.save" "$out/win1_profile_reloaded.save" "the profile after the win before and after a reload"
# web_link.steps holds Easy 3 as the editor exports it (if Easy 3 changes,
# export it again into that file).
same levels/ZB_V.R.N/level3/level.txt "$out/link_level.txt" \
  "the level a link gave, in My levels after a reload, and Easy 3's file"
# Pixels allowed to differ by more than 1 a channel: the level screen's
# ghost preview rounds otherwise on SwiftShader in a few dozen; every other
# picture is the Linux one.
compare() { python3 scripts/web_compare.py "$out/linux_$1.bmp" "$out/$2.png" 1 "$3" || failed=1; }
compare menu win1_menu 0
compare level_screen win1_level_screen 100
compare frame1 win1_frame1 0
compare result win1_result 0
compare dark30 dark1_frame30 0
python3 scripts/web_sound.py "$out/sound.wav" || failed=1
# One level of each other list, through the menus as a player goes, each
# won by its stored solution with the Linux harness's ghost: the old pack's
# guards and trampoline, Medium's, and a Hard level that wraps both ways
# (scripts/web_levels.sh alone plays all thirty); in a page narrower than
# the picture, so that the clicks and the pointer go through a canvas of
# 700 x 560.
ZORBLAT_WEB_VIEWPORT="700 900" bash scripts/web_levels.sh ZB1/level5 ZB_V.R.N/level12 ZB_V.R.N/level19 || failed=1
echo "web_check: $([ $failed -eq 0 ] && echo passed || echo FAILED) in $(( $(date +%s) - start )) s"
exit $failed
