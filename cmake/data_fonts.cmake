# The two faces the game's texts use, placed beside the program with their
# licences: Kaushan Script stands in for "Freestyle Script", Lobster for
# "Milano LET" (both SIL Open Font License, from the Debian font packages).
set(FONT_FILES
  /usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf
  /usr/share/fonts/opentype/lobster/lobster.otf)
set(FONT_LICENCES
  /usr/share/doc/fonts-kaushanscript/copyright
  /usr/share/doc/fonts-lobster/copyright)
set(FONT_LICENCE_NAMES KaushanScript-Regular.copyright lobster.copyright)

set(FONT_OUTPUTS)
set(FONT_COMMANDS)
foreach(font ${FONT_FILES})
  if(NOT EXISTS ${font})
    message(WARNING "missing ${font}: run scripts/setup.sh (the game falls back to other faces)")
    continue()
  endif()
  get_filename_component(name ${font} NAME)
  list(APPEND FONT_OUTPUTS ${GAME_DIR}/${name})
  add_custom_command(OUTPUT ${GAME_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font} ${GAME_DIR}/${name}
    DEPENDS ${font}
    COMMENT "Placing ${name} in the game folder")
endforeach()
foreach(licence name IN ZIP_LISTS FONT_LICENCES FONT_LICENCE_NAMES)
  if(NOT EXISTS ${licence})
    continue()
  endif()
  list(APPEND FONT_OUTPUTS ${GAME_DIR}/${name})
  add_custom_command(OUTPUT ${GAME_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${licence} ${GAME_DIR}/${name}
    DEPENDS ${licence}
    COMMENT "Placing the licence ${name} in the game folder")
endforeach()

add_custom_target(game_fonts DEPENDS ${FONT_OUTPUTS})
add_dependencies(game_data game_fonts)
