# `cmake --install`: the game, its assets and levels, the studio's tools, and the desktop entry,
# icons and software-centre metainfo under the prefix. The game finds share/orchardale beside its
# bin folder (see ox::installedDataDir).
include(GNUInstallDirs)

set(ORCH_APP_ID "org.orchardale.Orchardale")
set(ORCH_SHARE "${CMAKE_INSTALL_DATADIR}/orchardale")

install(TARGETS orchardale orchardale-level orchardale-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET orchardale-bot)
  install(TARGETS orchardale-bot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET assetgen)
  install(PROGRAMS $<TARGET_FILE:assetgen> DESTINATION ${CMAKE_INSTALL_BINDIR}
          RENAME orchardale-assetgen)
endif()

install(DIRECTORY "${ORCH_ASSET_DIR}/" DESTINATION "${ORCH_SHARE}/assets")
install(DIRECTORY "${ORCH_LEVEL_DIR}/" DESTINATION "${ORCH_SHARE}/levels")

set(ORCH_DESKTOP_DATA "${CMAKE_SOURCE_DIR}/host/desktop/data")
install(FILES "${ORCH_DESKTOP_DATA}/${ORCH_APP_ID}.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${ORCH_DESKTOP_DATA}/${ORCH_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Drawn by the asset generator (48 to 512 pixels); a build that takes its assets from another
# build installs that build's icons.
if(ORCH_PREBUILT_ASSETS)
  set(ORCH_ICON_DIR "${ORCH_PREBUILT_ASSETS}/../icons")
else()
  set(ORCH_ICON_DIR "${CMAKE_BINARY_DIR}/icons")
endif()
install(DIRECTORY "${ORCH_ICON_DIR}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons OPTIONAL)
