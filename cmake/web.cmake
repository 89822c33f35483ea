# The rest of the web build: the game alone (no tools, tests or editor), its
# data package, and the page (scripts/web.sh copies them into build-web/).
# The images and sounds come from the Linux build's game folder, as for
# Windows: the generators do not run in the browser.
zorblat_take_host_game_data(web)

# The game's screens are loops that block; asyncify lets them hand the
# browser its turn at every pause and present (platform/os_web.cpp).
# The page (web/index.html) mounts the save folder and starts the audio;
# "Exit" ends the program, and the page says so.
set_target_properties(zorblat PROPERTIES SUFFIX .js)
target_link_options(zorblat PRIVATE -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXIT_RUNTIME=1 -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web_library_funcs.json)
# SDL's audio and its callbacks need these of emscripten's library; the
# names start with '$', which a build command line would eat, so they come
# from a file.
file(WRITE ${CMAKE_BINARY_DIR}/web_library_funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# The data package: the game folder's Data/ and fonts at /game, without any
# player's files. The packager's loader script goes in front of the game's.
set(WEB_DATA ${CMAKE_BINARY_DIR}/zorblat.data)
set(WEB_DATA_JS ${CMAKE_BINARY_DIR}/zorblat-data.js)
add_custom_target(web_data ALL
  COMMAND ${CMAKE_COMMAND} -E chdir ${GAME_DIR}
    python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${WEB_DATA}
    --preload Data@/game/Data KaushanScript-Regular.otf@/game/KaushanScript-Regular.otf
    lobster.otf@/game/lobster.otf
    --exclude settings.save preferences.txt ghost.pg "*.tmp*"
    --js-output=${WEB_DATA_JS}
  COMMENT "The web data package"
  VERBATIM)
add_dependencies(web_data game_data)

