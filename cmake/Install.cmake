# `cmake --install <build> --prefix <dir>`: the program, its resources, the desktop entry, the
# icons and the AppStream metainfo, laid out as a freedesktop desktop expects:
#   bin/campus
#   share/campus/resources/…            found by the program relative to itself (../share/campus)
#   share/applications/<id>.desktop
#   share/icons/hicolor/<n>x<n>/apps/<id>.png
#   share/metainfo/<id>.metainfo.xml
include(GNUInstallDirs)

install(TARGETS campus RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The web engine module of remote pages, where Qt WebEngine was found (lib/campus, found by the
# program relative to itself).
if(TARGET campus_webengine)
  install(TARGETS campus_webengine LIBRARY DESTINATION lib/campus)
endif()

# The sound module (lib/campus, found the same way).
install(TARGETS campus_sound LIBRARY DESTINATION lib/campus)
# The chat stream module (lib/campus, found the same way).
install(TARGETS campus_chat_stream LIBRARY DESTINATION lib/campus)

# Resources: the checked-in ones, then what the build writes (the districts database).
install(DIRECTORY "${PROJECT_SOURCE_DIR}/resources/"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/campus/resources"
        PATTERN "*.md" EXCLUDE
        PATTERN "manifest.txt" EXCLUDE)
install(DIRECTORY "${PROJECT_BINARY_DIR}/resources/"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/campus/resources")

install(FILES "${PROJECT_SOURCE_DIR}/packaging/${CAMPUS_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/${CAMPUS_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${CAMPUS_ICON_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
