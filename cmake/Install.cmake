# What `cmake --install` lays out: the programs (their own install rules), the modules (bv_module), and
# here the content, the desktop entry, the icons, the AppStream data and the manual pages.
set(BV_APP_ID io.github.brimvale.Brimvale)
set(BV_DIST "${CMAKE_SOURCE_DIR}/dist")
set(BV_DIST_OUT "${CMAKE_BINARY_DIR}/dist")

# The sounds' generator script, the word lists' checker and the notes for the content's authors stay in the
# source.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/content/" DESTINATION "${BV_INSTALL_CONTENT_DIR}"
  PATTERN "*.sh" EXCLUDE PATTERN "README.txt" EXCLUDE REGEX "/words/tools$" EXCLUDE)

install(FILES "${BV_DIST}/linux/${BV_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
configure_file("${BV_DIST}/linux/${BV_APP_ID}.metainfo.xml" "${BV_DIST_OUT}/${BV_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${BV_DIST_OUT}/${BV_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The icon is drawn once, as SVG; the theme's PNG sizes are made from it at build time.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(BV_ICON_SVG "${BV_DIST}/linux/${BV_APP_ID}.svg")
install(FILES "${BV_ICON_SVG}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
set(BV_ICON_PNGS)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256 512)
  set(png "${BV_DIST_OUT}/icons/${size}x${size}/${BV_APP_ID}.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${BV_DIST_OUT}/icons/${size}x${size}"
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o "${png}" "${BV_ICON_SVG}"
    DEPENDS "${BV_ICON_SVG}" VERBATIM)
  list(APPEND BV_ICON_PNGS "${png}")
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()

# Manual pages, with the version filled in, gzipped as Debian keeps them (-n: no name or time inside).
set(BV_MAN_PAGES)
foreach(page IN ITEMS brimvale.6 brimvale-maps.1 brimvale-save.1)
  string(REGEX REPLACE ".*\\." "" section "${page}")
  configure_file("${BV_DIST}/man/${page}" "${BV_DIST_OUT}/man/${page}" @ONLY)
  add_custom_command(OUTPUT "${BV_DIST_OUT}/man/${page}.gz"
    COMMAND gzip -9nf -k "${BV_DIST_OUT}/man/${page}"
    DEPENDS "${BV_DIST_OUT}/man/${page}" VERBATIM)
  list(APPEND BV_MAN_PAGES "${BV_DIST_OUT}/man/${page}.gz")
  install(FILES "${BV_DIST_OUT}/man/${page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
endforeach()

add_custom_target(bv_desktop_files ALL DEPENDS ${BV_ICON_PNGS} ${BV_MAN_PAGES})

# The copyright file Debian reads (the licences of LICENSE, machine-readable) and the package's changelog.
configure_file("${BV_DIST}/debian/changelog" "${BV_DIST_OUT}/changelog.Debian" @ONLY)
add_custom_command(OUTPUT "${BV_DIST_OUT}/changelog.Debian.gz"
  COMMAND gzip -9nf -k "${BV_DIST_OUT}/changelog.Debian"
  DEPENDS "${BV_DIST_OUT}/changelog.Debian" VERBATIM)
add_custom_target(bv_changelog ALL DEPENDS "${BV_DIST_OUT}/changelog.Debian.gz")
install(FILES "${BV_DIST}/debian/copyright" "${BV_DIST_OUT}/changelog.Debian.gz"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}")
