include(GNUInstallDirs)

# main, Quillstart and disc.txt live together in a folder of their own: the
# launcher starts main from the current directory and main reads disc.txt from
# there, so the desktop entry runs the launcher with that folder as its working
# directory. The folder is lib/quillet itself, not the multiarch
# CMAKE_INSTALL_LIBDIR, so the desktop entry and the README can name one path.
set(QUILLET_INSTALL_DIR lib/quillet)
set(QUILLET_APP_ID io.github.quillet.quillet)

install(TARGETS main Quillstart RUNTIME DESTINATION ${QUILLET_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/assets/disc.txt DESTINATION ${QUILLET_INSTALL_DIR})

# The desktop entry holds absolute paths, so it is written when installing,
# from the prefix in force then (`cmake --install --prefix`, or CPack's /usr),
# not the one configured. DESTDIR is a staging root and never appears in it.
set(quillet_desktop_in ${PROJECT_SOURCE_DIR}/packaging/${QUILLET_APP_ID}.desktop.in)
set(quillet_desktop_out ${CMAKE_BINARY_DIR}/packaging/${QUILLET_APP_ID}.desktop)
install(CODE "
  get_filename_component(quillet_prefix \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
  set(QUILLET_INSTALL_FULL_DIR \"\${quillet_prefix}/${QUILLET_INSTALL_DIR}\")
  configure_file(\"${quillet_desktop_in}\" \"${quillet_desktop_out}\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
       TYPE FILE FILES \"${quillet_desktop_out}\")
")

foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/quillet-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME quillet.png)
endforeach()

configure_file(${PROJECT_SOURCE_DIR}/packaging/${QUILLET_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${QUILLET_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${QUILLET_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The Debian package: `cpack -G DEB` in a build folder. Its library
# dependencies are read from the built programs by dpkg-shlibdeps; the window
# system plugins are only a recommendation of Qt's own packages, yet without
# them there is no window, so they are a dependency here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VENDOR "The Quillet developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "label printer for 3.5-inch diskettes")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillet prints the label of one 3.5-inch diskette (its name, its number and\n"
    "a list of what it holds) onto any of the nine labels of a 3 x 3 sheet, so a\n"
    "part-used sheet can go back into the printer. The list can be typed in or\n"
    "read from the diskette's folder.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Quillet developers")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/quillet/quillet")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcups is loaded on the first print rather than linked, and Qt's SQLite
# driver, which the catalogue of printed labels uses, is a plugin: the
# shared library scan sees neither, so they are named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libcups2 (>= 2.3), libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
include(CPack)
