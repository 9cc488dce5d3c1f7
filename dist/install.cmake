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
foreach(page velora.6 velora-sim.6)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
# The licence goes with the documentation unless the package carries it
# elsewhere (a Debian package: in its copyright file).
option(VELORA_INSTALL_LICENSE "Install LICENSE with the documentation" ON)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(VELORA_INSTALL_LICENSE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
