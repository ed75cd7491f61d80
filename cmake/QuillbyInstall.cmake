# Install rules, desktop integration and the Debian package.
#   bin/quillby
#   share/quillby/Language/*.lng, share/quillby/guide.html
#   share/icons/hicolor/{scalable,48x48,256x256}/apps/<id>.{svg,png}
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml

set(QUILLBY_WEB_SITE "https://quillby.org" CACHE STRING "Web site named by the AppStream metadata")
set(QUILLBY_RELEASE_DATE "2026-12-13" CACHE STRING "Date of this release, for the AppStream metadata")
set(QUILLBY_METAINFO_URL "${QUILLBY_WEB_SITE}/")
set(QUILLBY_SCREENSHOT_URL "${QUILLBY_WEB_SITE}/screenshots/quillby.png")

install(TARGETS quillby RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Language DESTINATION ${CMAKE_INSTALL_DATADIR}/quillby
        FILES_MATCHING PATTERN "*.lng")
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.html DESTINATION ${CMAKE_INSTALL_DATADIR}/quillby)

set(desktop_dir ${PROJECT_BINARY_DIR}/desktop)
configure_file(${PROJECT_SOURCE_DIR}/desktop/quillby.desktop.in ${desktop_dir}/${QUILLBY_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/desktop/quillby.metainfo.xml.in ${desktop_dir}/${QUILLBY_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${desktop_dir}/${QUILLBY_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_dir}/${QUILLBY_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(icon_svg ${PROJECT_SOURCE_DIR}/resources/quillby.svg)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${QUILLBY_APP_ID}.svg)
# Bitmaps for docks and menus that take no SVG; without the renderer the scalable icon serves alone.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
    set(icon_pngs)
    foreach(size 48 256)
        set(png ${desktop_dir}/icons/${size}/${QUILLBY_APP_ID}.png)
        add_custom_command(OUTPUT ${png}
                           COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_dir}/icons/${size}
                           COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg}
                           DEPENDS ${icon_svg}
                           COMMENT "Rendering the ${size} pixel icon")
        list(APPEND icon_pngs ${png})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(quillby_icons ALL DEPENDS ${icon_pngs})
else()
    message(STATUS "rsvg-convert not found: only the scalable icon is installed")
endif()

# The Debian package: cpack -G DEB gives quillby_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME quillby)
set(CPACK_PACKAGE_VENDOR "Quillby")
set(CPACK_PACKAGE_CONTACT "Quillby maintainers <maintainers@quillby.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for translators of programs' language files")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillby shows every section and key of a program's original INI language file beside the
translation, marks untranslated keys, and writes each translation into the translated file
the moment it is committed.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUILLBY_WEB_SITE}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "hicolor-icon-theme")
include(CPack)
