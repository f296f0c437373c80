# SPDX-License-Identifier: GPL-3.0-or-later
include(GNUInstallDirs)

# main, Quillstart and disc.txt live together in a folder of their own: the
# launcher starts main from the current directory and main reads disc.txt from
# there, so the desktop entry and the quillet command run the launcher with
# that folder as its working directory. The folder is lib/quillet itself, not
# the multiarch CMAKE_INSTALL_LIBDIR, so the desktop entry and the README can
# name one path. The documentation folder is Debian's, named after the
# package (GNUInstallDirs' DOCDIR follows the project's name, Quillet).
set(QUILLET_INSTALL_DIR lib/quillet)
set(QUILLET_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quillet)
set(QUILLET_APP_ID io.github.quillet.quillet)
set(QUILLET_CONTACT "The Quillet developers <quillet@users.noreply.github.com>")
set(QUILLET_HOMEPAGE "https://github.com/quillet/quillet")

# The day this version was released, set anew with the version in project():
# the metainfo's release, the changelog's newest entry and the manual page
# carry it. A reproducible build's SOURCE_DATE_EPOCH stands in for it.
set(QUILLET_RELEASE_DATE 2026-12-20)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP QUILLET_RELEASE_DATE "%Y-%m-%d" UTC)
endif()

install(TARGETS main Quillstart RUNTIME DESTINATION ${QUILLET_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/assets/disc.txt DESTINATION ${QUILLET_INSTALL_DIR})
# A stripped install (`cmake --install --strip`, and so the package) drops
# what Debian's dh_strip drops besides the symbols: the compiler's name and
# version in .comment, and .note. It runs after install(TARGETS) has stripped.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program main Quillstart)
      execute_process(
        COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QUILLET_INSTALL_DIR}/\${program}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
")

# The desktop entry, the quillet command and the manual page hold absolute
# paths, so they are written when installing, from the prefix in force then
# (`cmake --install --prefix`, or CPack's /usr), not the one configured.
# DESTDIR is a staging root and never appears in them. The command takes the
# folder as one shell word in single quotes, a quote in it closed, escaped
# and opened again, so no folder name can run anything.
set(quillet_installed ${CMAKE_BINARY_DIR}/packaging/installed)
install(CODE "
  set(quillet_packaging \"${PROJECT_SOURCE_DIR}/packaging\")
  set(quillet_installed \"${quillet_installed}\")
  set(QUILLET_INSTALL_DIR \"${QUILLET_INSTALL_DIR}\")
  set(QUILLET_APP_ID \"${QUILLET_APP_ID}\")
  set(QUILLET_RELEASE_DATE \"${QUILLET_RELEASE_DATE}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(quillet_datadir \"${CMAKE_INSTALL_DATADIR}\")
  set(quillet_bindir \"${CMAKE_INSTALL_BINDIR}\")
  set(quillet_mandir \"${CMAKE_INSTALL_MANDIR}\")
")
install(CODE [[
  get_filename_component(quillet_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
  set(QUILLET_INSTALL_FULL_DIR "${quillet_prefix}/${QUILLET_INSTALL_DIR}")
  string(REPLACE "'" "'\\''" QUILLET_INSTALL_FULL_DIR_SH "${QUILLET_INSTALL_FULL_DIR}")
  set(QUILLET_INSTALL_FULL_DIR_SH "'${QUILLET_INSTALL_FULL_DIR_SH}'")

  configure_file("${quillet_packaging}/${QUILLET_APP_ID}.desktop.in"
                 "${quillet_installed}/${QUILLET_APP_ID}.desktop" @ONLY)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${quillet_datadir}/applications"
       TYPE FILE FILES "${quillet_installed}/${QUILLET_APP_ID}.desktop")

  configure_file("${quillet_packaging}/quillet.in" "${quillet_installed}/quillet" @ONLY)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${quillet_bindir}" TYPE PROGRAM
       FILES "${quillet_installed}/quillet")

  # Compressed as dh_installman does: the best compression, no name or time.
  configure_file("${quillet_packaging}/quillet.1.in" "${quillet_installed}/quillet.1" @ONLY)
  execute_process(COMMAND gzip -9nf quillet.1 WORKING_DIRECTORY "${quillet_installed}"
                  COMMAND_ERROR_IS_FATAL ANY)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${quillet_mandir}/man1" TYPE FILE
       FILES "${quillet_installed}/quillet.1.gz")
]])

foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/quillet-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME quillet.png)
endforeach()

set(quillet_metainfo ${CMAKE_BINARY_DIR}/packaging/${QUILLET_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${QUILLET_APP_ID}.metainfo.xml.in ${quillet_metainfo} @ONLY)
install(FILES ${quillet_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The licence as Debian reads it, and the changelog written from the
# metainfo's release notes, so those are written only there.
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
set(quillet_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${quillet_changelog}
  COMMAND ${CMAKE_COMMAND} -DMETAINFO=${quillet_metainfo} -DPACKAGE=quillet -DMAINTAINER=${QUILLET_CONTACT}
          -DOUTPUT=${quillet_changelog} -P ${PROJECT_SOURCE_DIR}/packaging/changelog.cmake
  DEPENDS ${quillet_metainfo} ${PROJECT_SOURCE_DIR}/packaging/changelog.cmake
  COMMENT "Writing the changelog from the metainfo's release notes"
  VERBATIM)
add_custom_target(quillet_changelog ALL DEPENDS ${quillet_changelog})
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${quillet_changelog} DESTINATION ${QUILLET_DOC_DIR})
# lintian's reading of disc.txt, with the reason it stays where it is.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quillet.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quillet)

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
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLET_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUILLET_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcups is loaded on the first print rather than linked, and Qt's SQLite
# driver, which the catalogue of printed labels uses, is a plugin: the
# shared library scan sees neither, so they are named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libcups2 (>= 2.3), libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
include(CPack)
