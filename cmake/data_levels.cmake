# The levels: every file under levels/ is copied into the game folder's
# Data/levels, and copied again whenever it changes.
file(GLOB_RECURSE LEVEL_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/levels/ZB1/*
  ${CMAKE_SOURCE_DIR}/levels/ZB_V.R.N/*)
set(LEVEL_OUTPUTS)
foreach(source ${LEVEL_SOURCES})
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/levels ${source})
  set(target ${GAME_DIR}/Data/levels/${relative})
  add_custom_command(OUTPUT ${target}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${target}
    DEPENDS ${source}
    COMMENT "Level ${relative}"
    VERBATIM)
  list(APPEND LEVEL_OUTPUTS ${target})
endforeach()
add_custom_target(game_levels DEPENDS ${LEVEL_OUTPUTS})
add_dependencies(game_data game_levels)
