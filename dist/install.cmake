# The install: `cmake --install BUILD [--prefix DIR]`, DESTDIR honoured. The
# programs go to bin, the assets to share/velora (where an installed program
# looks for them, src/platform/assets.h), and the desktop entry, icon,
# AppStream metainfo and manual pages where a Linux desktop finds them.
set(VELORA_APP_ID io.github.velora.Velora)

install(TARGETS velora-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET velora)
  install(TARGETS velora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velora)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${VELORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${VELORA_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${VELORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/man/velora.6 ${CMAKE_CURRENT_LIST_DIR}/man/velora-sim.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
