# `cmake --install <build> --prefix <dir>`: the program, its resources, the desktop entry, the
# icons and the AppStream metainfo, laid out as a freedesktop desktop expects:
#   bin/campus
#   share/campus/resources/…            found by the program relative to itself (../share/campus)
#   share/applications/<id>.desktop
#   share/icons/hicolor/<n>x<n>/apps/<id>.png
#   share/metainfo/<id>.metainfo.xml
#   share/doc/campus/                   the licences
include(GNUInstallDirs)

install(TARGETS campus RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The web engine module of remote pages, where Qt WebEngine was found (lib/campus, found by the
# program relative to itself).
if(TARGET campus_webengine)
  install(TARGETS campus_webengine LIBRARY DESTINATION lib/campus)
endif()

# The sound module (lib/campus, found the same way).
install(TARGETS campus_sound LIBRARY DESTINATION lib/campus)
# The cipher module (lib/campus, found the same way).
install(TARGETS campus_cipher LIBRARY DESTINATION lib/campus)
# The chat stream module (lib/campus, found the same way).
install(TARGETS campus_chat_stream LIBRARY DESTINATION lib/campus)
# The position module, where Qt Positioning was found (lib/campus, found the same way).
if(TARGET campus_position)
  install(TARGETS campus_position LIBRARY DESTINATION lib/campus)
endif()

# Resources: the checked-in ones, then what the build writes (the districts database).
install(DIRECTORY "${PROJECT_SOURCE_DIR}/resources/"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/campus/resources"
        PATTERN "*.md" EXCLUDE
        PATTERN "manifest.txt" EXCLUDE)
install(DIRECTORY "${PROJECT_BINARY_DIR}/resources/"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/campus/resources")

# The desktop entry names the program by its full path, which is known at install time only
# (`cmake --install --prefix` may differ from the configured prefix).
install(CODE "
  set(CAMPUS_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/packaging/${CAMPUS_APP_ID}.desktop.in\")
  set(CAMPUS_DESKTOP_STAGING \"${PROJECT_BINARY_DIR}/packaging\")
  set(CAMPUS_DESKTOP_FILE \"${CAMPUS_APP_ID}.desktop\")
  set(CAMPUS_DESKTOP_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(CAMPUS_DESKTOP_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake\")
")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/${CAMPUS_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${CAMPUS_ICON_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")

# The licences: the program's (GPL-3.0-or-later) and the icon font's (Apache-2.0), whose glyphs the
# installed pictures and icons are drawn from.
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/LICENSES/Apache-2.0.txt"
              "${PROJECT_SOURCE_DIR}/LICENSES/NOTICE"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/campus")
