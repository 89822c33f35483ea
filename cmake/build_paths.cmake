# zorblat_build_paths(<target> [<prefix>]): gives <target> the generated
# source that defines the paths of tests/build_paths.h. <prefix> goes before
# every path ("Z:" where Wine shows the Linux file system as a drive).
# The paths live in this one file so that every other test source compiles
# the same in every clone (and comes out of the shared compile cache).
function(zorblat_build_paths target)
  set(prefix "${ARGN}")
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_build_paths.cpp)
  file(GENERATE OUTPUT ${file} CONTENT "// Written by the build: where this build keeps its files.
#include \"tests/build_paths.h\"

const char* const GameDir = \"${prefix}${GAME_DIR}\";
const char* const HeadlessGame = \"${prefix}$<TARGET_FILE:headless_game>\";
const char* const HeadlessEditor = \"${prefix}$<TARGET_FILE:headless_editor>\";
const char* const SourceDir = \"${prefix}${CMAKE_SOURCE_DIR}\";
const char* const ToolsBinDir = \"${prefix}${CMAKE_BINARY_DIR}/tools\";
")
  target_sources(${target} PRIVATE ${file})
endfunction()
