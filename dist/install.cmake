# The install: `cmake --install BUILD [--prefix DIR]`, DESTDIR honoured. The
# programs go to CMAKE_INSTALL_BINDIR, the assets to CMAKE_INSTALL_DATADIR/velora
# (where an installed program looks for them, src/platform/assets.h), and the
# desktop entry, icon, AppStream metainfo and manual pages where a Linux desktop
# finds them, under CMAKE_INSTALL_DATAROOTDIR (Debian's games layout moves
# only the first two: -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games).
set(VELORA_APP_ID io.github.velora.velora)

install(TARGETS velora-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET velora)
  install(TARGETS velora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velora)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${VELORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${VELORA_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${VELORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
# The manual pages name where this install puts the assets.
function(velora_install_man page section)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/man/${page}.${section}.in ${CMAKE_BINARY_DIR}/man/${page}.${section} @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.${section} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
velora_install_man(velora 6)
velora_install_man(velora-sim 6)

# velora-board is a server, not a game: a Debian package puts it in bin while
# the game's programs go to games (-DVELORA_BOARD_INSTALL_BINDIR=bin). It finds
# the assets by the game's programs' relative path, so its folder must be at
# the same depth.
if(TARGET velora-board)
  set(VELORA_BOARD_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where velora-board is installed")
  cmake_path(ABSOLUTE_PATH VELORA_BOARD_INSTALL_BINDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE board_bin)
  file(RELATIVE_PATH board_to_assets ${board_bin} ${VELORA_ASSETS_INSTALLED})
  if(NOT board_to_assets STREQUAL VELORA_DATA_FROM_BIN)
    message(FATAL_ERROR "velora: VELORA_BOARD_INSTALL_BINDIR ${board_bin} would not find the assets at "
                        "${VELORA_DATA_FROM_BIN} from it: give a folder beside ${CMAKE_INSTALL_FULL_BINDIR}")
  endif()
  install(TARGETS velora-board RUNTIME DESTINATION ${VELORA_BOARD_INSTALL_BINDIR})
  velora_install_man(velora-board 1)
endif()
# The licence goes with the documentation unless the package carries it
# elsewhere (a Debian package: in its copyright file).
option(VELORA_INSTALL_LICENSE "Install LICENSE with the documentation" ON)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(VELORA_INSTALL_LICENSE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
