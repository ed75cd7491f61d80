# Install rules, desktop integration and the Debian package.
#   bin/quillby
#   share/quillby/Language/*.lng, share/quillby/guide.html
#   share/icons/hicolor/{scalable,16x16,...,512x512}/apps/<id>.{svg,png}
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml
#   share/man/man1/quillby.1.gz, share/doc/quillby/{copyright,changelog.gz}

set(QUILLBY_RELEASE_DATE "2026-12-13" CACHE STRING "Date of this release, for the AppStream metadata")

# A umask of 002 must not leave group-writable folders in the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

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
# Bitmaps in every size of the hicolor theme, for docks and menus that take no SVG or scale it badly.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(QUILLBY_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_pngs)
foreach(size ${QUILLBY_ICON_SIZES})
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

# The manual page and the changelog go compressed, without a timestamp, as Debian wants them.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quillby)
set(gzipped)
foreach(pair "docs/quillby.1=quillby.1.gz" "packaging/changelog=changelog.gz")
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 source)
    list(GET pair 1 target)
    add_custom_command(OUTPUT ${desktop_dir}/${target}
                       COMMAND sh -c "gzip -9nc < \"$1\" > \"$2\"" gzip ${PROJECT_SOURCE_DIR}/${source}
                               ${desktop_dir}/${target}
                       DEPENDS ${PROJECT_SOURCE_DIR}/${source}
                       COMMENT "Compressing ${source}"
                       VERBATIM)
    list(APPEND gzipped ${desktop_dir}/${target})
endforeach()
add_custom_target(quillby_docs ALL DEPENDS ${gzipped})
install(FILES ${desktop_dir}/quillby.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${desktop_dir}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc_dir})

# The Debian package: cpack -G DEB gives quillby_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME quillby)
set(CPACK_PACKAGE_VENDOR "The Quillby developers")
set(CPACK_PACKAGE_CONTACT "Quillby maintainers <maintainers@quillby.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for translators of programs' language files")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillby shows every section and key of a program's original INI language
file beside the translation, marks untranslated keys, and writes each
translation into the translated file the moment it is committed. It also
checks placeholders, accelerators and punctuation, from the window or from
the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SQLite driver of the translation memory is a plugin, which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "hicolor-icon-theme, libqt6sql6-sqlite")
# Qt's own buttons and dialogs in the interface language; English without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
