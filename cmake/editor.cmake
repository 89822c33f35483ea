# The level editor, zorblat-editor in the game folder beside the game, and
# its headless harness for scripted sessions. Built for Linux and Windows.
file(GLOB EDITOR_SOURCES CONFIGURE_DEPENDS editor/*.cpp)
list(REMOVE_ITEM EDITOR_SOURCES ${CMAKE_SOURCE_DIR}/editor/main.cpp ${CMAKE_SOURCE_DIR}/editor/headless_editor.cpp)
add_library(editor_core STATIC ${EDITOR_SOURCES})
target_link_libraries(editor_core PUBLIC level_proof game_core)
target_compile_options(editor_core PRIVATE -Wall -Wextra -Wno-unused-parameter)
add_executable(zorblat-editor WIN32 editor/main.cpp)
target_link_libraries(zorblat-editor PRIVATE editor_core)
set_target_properties(zorblat-editor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GAME_DIR})
add_dependencies(zorblat-editor game_data)
add_executable(headless_editor editor/headless_editor.cpp)
target_link_libraries(headless_editor PRIVATE editor_core)
add_dependencies(headless_editor game_data)
