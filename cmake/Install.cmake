# Installation as a Linux game: the launcher, the data checker and the map
# converter in bin/, the game itself and its replay player in
# libexec/dunmarch/ (both must start in a folder that holds data/, which the
# launcher sees to), the data in share/dunmarch/data, a
# desktop entry and its icon.
include(GNUInstallDirs)

set(DUNMARCH_GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/dunmarch)
set(DUNMARCH_DATA_DIR ${CMAKE_INSTALL_DATADIR}/dunmarch)
# The launcher finds the rest from where it lies, so that the installation
# can be moved or installed with another prefix (cmake --install --prefix).
file(RELATIVE_PATH DUNMARCH_BIN_TO_PREFIX /prefix/${CMAKE_INSTALL_BINDIR} /prefix)
configure_file(${CMAKE_SOURCE_DIR}/packaging/dunmarch.in ${CMAKE_BINARY_DIR}/packaging/dunmarch @ONLY)

install(TARGETS dunmarch dunmarch-replay DESTINATION ${DUNMARCH_GAME_DIR})
install(TARGETS dunmarch-check dunmarch-map DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/dunmarch DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${DUNMARCH_DATA_DIR}/data)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/dunmarch.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DUNMARCH_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
