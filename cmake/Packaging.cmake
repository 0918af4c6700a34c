# The Debian package (scripts/package.sh): what a Release build installs under /usr, with the
# package's own documents and its dependencies computed from the binaries by dpkg-shlibdeps.

include(GNUInstallDirs)

# The day of this version's release, for the package's changelog and the AppStream metainfo.
set(VASTRELKIN_RELEASE_DATE "2027-01-03")
set(VASTRELKIN_RELEASE_DATE_RFC2822 "Sun, 03 Jan 2027 12:00:00 +0000")

set(package_docs ${CMAKE_CURRENT_BINARY_DIR}/package)
configure_file(${CMAKE_SOURCE_DIR}/resources/app.vastrelkin.Vastrelkin.metainfo.xml.in
  ${package_docs}/app.vastrelkin.Vastrelkin.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/resources/package/changelog.in ${package_docs}/changelog @ONLY)
# Debian wants the changelog compressed, reproducibly (no name or time in the gzip header).
add_custom_command(OUTPUT ${package_docs}/changelog.gz
  COMMAND gzip -n -9 -c ${package_docs}/changelog > ${package_docs}/changelog.gz
  DEPENDS ${package_docs}/changelog VERBATIM)
add_custom_target(vastrelkin_package_docs ALL DEPENDS ${package_docs}/changelog.gz)

install(FILES ${package_docs}/app.vastrelkin.Vastrelkin.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/resources/package/copyright ${package_docs}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vastrelkin)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vastrelkin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vastrelkin developers")
set(CPACK_PACKAGE_CONTACT "The Vastrelkin developers <developers@vastrelkin.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sticky-note to-dos that live in the system tray")
set(CPACK_PACKAGE_DESCRIPTION "Vastrelkin keeps short notes as paper sticky notes and treats them as a light
to-do list. A click on its tray icon, its menu or the global hot key drops a
small floating board of paper notes; every new note is torn off onto the
desktop as its own little window; finishing a note crushes it into a paper
ball that flies into the Trash, with sound and one-level undo. Notes can
repeat, remind, burn overnight when stale, be pinned to another
application's window and follow the git repository of the code editor in
front.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${VASTRELKIN_SITE_HOST}/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound module is found in the program's own folder tree, never through ld.so: let
# dpkg-shlibdeps read it as a private object.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_FULL_LIBDIR}/vastrelkin)
# Loaded at run time rather than linked, so no tool can compute them: Qt's xcb platform
# plugin (without it the program cannot start), and the named sounds with their player.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sound-theme-freedesktop, libcanberra-pulse")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
