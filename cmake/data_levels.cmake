# The levels: every file under levels/ is copied into the game folder's
# Data/levels on every build, when its contents differ. Comparing contents
# rather than dates matters: a level renamed in git keeps its old date and
# would otherwise leave the previous level's file in place in an older build
# folder. A player's ghost saved there (not in levels/) is left alone.
add_custom_target(game_levels
  COMMAND ${CMAKE_COMMAND}
    -DSOURCE=${CMAKE_SOURCE_DIR}/levels
    -DTARGET=${GAME_DIR}/Data/levels
    -P ${CMAKE_SOURCE_DIR}/cmake/copy_levels.cmake
  COMMENT "Levels"
  VERBATIM)
add_dependencies(game_data game_levels)
