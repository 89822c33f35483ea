# Installing the game like any Linux game, and its Debian package.
#
#   cmake --install <build> --prefix <prefix>
#     <prefix>/bin/zorblat, <prefix>/bin/zorblat-editor
#     <prefix>/share/zorblat/Data/{Images,Sounds,levels} and the two fonts
#     <prefix>/share/applications, share/metainfo, share/icons/hicolor/<n>x<n>/apps
#     <prefix>/share/man/man6
#   cpack --config <build>/CPackConfig.cmake    (scripts/package.sh)
#     zorblat_<version>_<arch>.deb for /usr: the same tree with the programs
#     in /usr/games, links to the font packages' files in place of copies, and
#     the Debian documents.
#
# The game finds share/zorblat from bin/ (platform/files.cpp), so the two stay
# one folder apart: the destinations here are fixed, not GNUInstallDirs'.

set(ZORBLAT_VERSION 1.0.0)
set(ZORBLAT_ID org.zorblat.zorblat)  # the desktop entry's and the metainfo's name
set(ZORBLAT_RELEASE_DATE 2026-12-16)
set(ZORBLAT_SCREENSHOT_URL "https://zorblat.org/screenshots"
  CACHE STRING "Where the metainfo's screenshots are published")

# Installing and packing take what is built; they build nothing of their own
# (cpack would otherwise build every test and tool first).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging/linux)
set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${PACKAGING_OUT})
configure_file(${PACKAGING_DIR}/zorblat.metainfo.xml.in ${PACKAGING_OUT}/${ZORBLAT_ID}.metainfo.xml @ONLY)
configure_file(${PACKAGING_DIR}/zorblat.desktop ${PACKAGING_OUT}/${ZORBLAT_ID}.desktop COPYONLY)

# Man pages and the Debian changelog, compressed as Debian keeps them.
set(PACKAGING_GZ)
foreach(source zorblat.6 zorblat-editor.6 changelog)
  add_custom_command(OUTPUT ${PACKAGING_OUT}/${source}.gz
    COMMAND gzip -9nc ${PACKAGING_DIR}/${source} > ${PACKAGING_OUT}/${source}.gz
    DEPENDS ${PACKAGING_DIR}/${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
  list(APPEND PACKAGING_GZ ${PACKAGING_OUT}/${source}.gz)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${PACKAGING_GZ})

# The game and the editor: in bin/ for a plain install; the package puts them
# in /usr/games, where Debian keeps games. share/zorblat is one folder up from
# either. Symbols are bound at start-up (Debian's hardening).
install(TARGETS zorblat zorblat-editor RUNTIME DESTINATION bin COMPONENT programs)
install(TARGETS zorblat zorblat-editor RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)
# The package's copies lose the compiler's notes too, as Debian's own
# packaging tools strip them.
foreach(program zorblat zorblat-editor)
  install(CODE "execute_process(COMMAND strip --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/${program}\")" COMPONENT debian EXCLUDE_FROM_ALL)
endforeach()
target_link_options(zorblat PRIVATE -Wl,-z,relro,-z,now)
target_link_options(zorblat-editor PRIVATE -Wl,-z,relro,-z,now)

# Data/: the generated images and sounds, and the levels from their sources
# (the build's own Data/ may hold a profile and ghosts of test runs).
install(DIRECTORY ${GAME_DIR}/Data/Images ${GAME_DIR}/Data/Sounds
  DESTINATION share/zorblat/Data COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/levels/ZB1 ${CMAKE_SOURCE_DIR}/levels/ZB_V.R.N
  DESTINATION share/zorblat/Data/levels COMPONENT game
  PATTERN ghost.pg EXCLUDE PATTERN draft.txt EXCLUDE)

# The fonts: copies with their licences for a plain install; the package
# links to the files of the font packages it depends on instead (the game also
# looks for them at those packages' paths when a link leads nowhere).
set(FONT_LINKS_DIR ${PACKAGING_OUT}/font-links)
file(MAKE_DIRECTORY ${FONT_LINKS_DIR})
foreach(font ${FONT_FILES})
  if(NOT EXISTS ${font})
    continue()
  endif()
  get_filename_component(name ${font} NAME)
  install(FILES ${GAME_DIR}/${name} DESTINATION share/zorblat COMPONENT fonts)
  file(RELATIVE_PATH target /usr/share/zorblat ${font})
  file(CREATE_LINK ${target} ${FONT_LINKS_DIR}/${name} SYMBOLIC)
  install(FILES ${FONT_LINKS_DIR}/${name} DESTINATION share/zorblat COMPONENT debian EXCLUDE_FROM_ALL)
endforeach()
foreach(licence name IN ZIP_LISTS FONT_LICENCES FONT_LICENCE_NAMES)
  if(EXISTS ${licence})
    install(FILES ${GAME_DIR}/${name} DESTINATION share/zorblat COMPONENT fonts)
  endif()
endforeach()

# The desktop's menu entry, the software centres' description, the icon in
# the sizes desktops use (drawn by tools/assetgen) and the manual pages.
install(FILES ${PACKAGING_OUT}/${ZORBLAT_ID}.desktop DESTINATION share/applications COMPONENT game)
install(FILES ${PACKAGING_OUT}/${ZORBLAT_ID}.metainfo.xml DESTINATION share/metainfo COMPONENT game)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION share/icons COMPONENT game)
install(FILES ${PACKAGING_OUT}/zorblat.6.gz ${PACKAGING_OUT}/zorblat-editor.6.gz
  DESTINATION share/man/man6 COMPONENT game)
install(FILES ${PACKAGING_DIR}/copyright DESTINATION share/doc/zorblat COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${PACKAGING_OUT}/changelog.gz DESTINATION share/doc/zorblat COMPONENT debian EXCLUDE_FROM_ALL)

# The Debian package: one package of the game's and the Debian components.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorblat)
set(CPACK_PACKAGE_VERSION ${ZORBLAT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zorblat developers <games@zorblat.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL game debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zorblat.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the game's texts use, read at their system paths, and the last resort.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-kaushanscript, fonts-lobster, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "punk platform game: burn the boxes, dodge the guards")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A punk burns boxes, dodges police guards and their light cones, bounces on
trampolines and races a ghost of its own best run across 30 one-screen
levels. Played with the keyboard, the mouse or a gamepad.

The package also holds zorblat-editor, the game's level editor.")
include(CPack)
