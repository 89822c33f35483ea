# Sourced by the web checks: the Linux harness's side of a session played in
# the page too (headless_game's script lines) and the fresh game folder it
# plays in.

# A fresh copy of the game folder with no profile and no player's ghosts.
fresh_game() {  # <folder>
  rm -rf "$1"
  cp -r build/game "$1"
  rm -f "$1/Data/settings.save" "$1/Data/preferences.txt"
  find "$1/Data/levels" -name ghost.pg -delete
}
# A level's stored solution as input by frames from its level screen's
# "Play" (the press starts the attempt, its keys go in from that frame), in
# the lines both the harness and the page's schedule take.
solution_lines() {  # <pack>/<level>
  echo "+0 mouse 880 765"
  build/tools/leveltool/leveltool script "levels/$1" --first-frame 0 --after '+0 lbutton down'
  echo "+1 lbutton up"
}
# A click: pressed, let go 50 ms of game time later.
click() { echo "+$1 mouse $2 $3"; echo "+0 lbutton down"; echo "+50ms lbutton up"; }
# "Fast Loading", its fire thinned at a second a present, to the main menu.
to_main_menu() {
  echo "0 waitpixel 610 555 150 150 150"
  click 1 750 580
  echo "+0 step 1000"
  echo "+0 waitpixel 404 629 150 150 150"
  echo "+0 step 1"
}
