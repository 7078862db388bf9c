# `make package`: a Debian package of the install, through CPack's DEB generator.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimvale)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_VENDOR "The Brimvale developers")
set(CPACK_PACKAGE_CONTACT "The Brimvale developers <brimvale@brimvale.github.io>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word-block puzzle game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Each level of Brimvale is a square grid of letter blocks with hidden answer
words: press a block and drag across its neighbours, in any of the eight
directions, to spell a word. Every block belongs to exactly one answer, so a
word traced on the wrong blocks can leave the grid unsolvable.
.
Puzzles come in English, Korean, Japanese, Simplified and Traditional Chinese;
the interface speaks fifteen languages. The package also holds brimvale-maps,
which checks and generates stage maps, and brimvale-save, which shows,
migrates and restores saves.")
# The libraries of the game and of its modules (loaded when first needed, but each needed by a part of
# the game) come from dpkg-shlibdeps; the fonts are looked up through fontconfig at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-cjk, fonts-noto-extra")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
# Reminders become desktop notifications where these answer; otherwise they stay in the data folder.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libnotify-bin, systemd")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build/;/\\\\.git/")
# The programs move to /usr/games in the package, and everything is stripped of the compiler's notes.
set(CPACK_BV_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/cmake/DebianLayout.cmake")
include(CPack)
