# The rest of the Windows build: the level tool, the editor, the headless harness and the
# damaged-file tests, which run under Wine (scripts/wine_check.sh).
add_subdirectory(tools/leveltool)
include(cmake/editor.cmake)

# GoogleTest from Debian's source package, built for Windows.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Wine runs these from the Linux file system, which it shows as drive Z:.
add_executable(windows_tests tests/damaged_test.cpp tests/test_support.cpp)
target_link_libraries(windows_tests PRIVATE game_core gtest gtest_main)
zorblat_build_paths(windows_tests Z:)
add_dependencies(windows_tests headless_game game_data)
