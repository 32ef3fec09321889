# Installed like a desktop program: the three programs in bin/, the delivered defaults file
# read-only in share/zuzavizar/ (the program makes a per-user copy), a menu entry with its icon,
# the AppStream metainfo, man pages and the documents; `cpack -G DEB` (scripts/build-deb) packs the same files.
include(GNUInstallDirs)

set(ZV_APP_ID org.zuzavizar.ZuzAvizar)
set(ZV_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

foreach(program zuzavizar zuzavizar-cli virel-sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
# Owned by root, so no user can change it; each user works on a copy.
install(FILES ${DEFAULTS_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/zuzavizar)

if(ZV_GUI)
  install(FILES ${ZV_PACKAGING}/${ZV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # What software centres show: summary, description and a screenshot (its file lies beside).
  install(FILES ${ZV_PACKAGING}/${ZV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${ZV_PACKAGING}/icons/${ZV_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 48 64 128 256)
    install(FILES ${ZV_PACKAGING}/icons/${ZV_APP_ID}-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME ${ZV_APP_ID}.png)
  endforeach()
endif()

# Man pages go compressed, as Debian keeps them.
find_program(GZIP gzip REQUIRED)
set(ZV_MAN_PAGES)
foreach(page zuzavizar zuzavizar-cli virel-sim)
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${GZIP} -9nc ${ZV_PACKAGING}/man/${page}.1 > ${compressed}
    DEPENDS ${ZV_PACKAGING}/man/${page}.1)
  list(APPEND ZV_MAN_PAGES ${compressed})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${ZV_MAN_PAGES})
install(FILES ${ZV_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(ZV_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${ZV_CHANGELOG}
  COMMAND ${GZIP} -9nc ${ZV_PACKAGING}/changelog > ${ZV_CHANGELOG}
  DEPENDS ${ZV_PACKAGING}/changelog)
add_custom_target(changelog ALL DEPENDS ${ZV_CHANGELOG})
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/ports.md
  ${ZV_PACKAGING}/copyright ${ZV_CHANGELOG}
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zuzavizar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "ZuzAvizar developers <zuzavizar@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator for the Virel-2 alarm transmitter")
set(CPACK_PACKAGE_DESCRIPTION
  "Edits, programs and reads the configuration of a Virel-2 alarm\n transmitter over a serial cable; with a command-line tool and a\n simulated transmitter.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_SET_DESTDIR OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
