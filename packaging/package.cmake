# The Debian package that `make package` builds with CPack: korvane and
# korvane-cli installed under /usr with everything data/ installs, stripped,
# depending on the Debian library packages the programs link
# (dpkg-shlibdeps) and on the X11 platform plugin Qt loads at run time.
# Desktop, MIME and icon caches are refreshed by the dpkg triggers of the
# packages that own them, so the package needs no scripts of its own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Korvane developers")
set(CPACK_PACKAGE_CONTACT "Korvane maintainers <maintainers@korvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "concordancer for corpus linguists")
# The extended description, wrapped as Debian shows it; an empty line
# separates its paragraphs.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Korvane loads a corpus of plain-text files, optionally marked up with tags"
  "and part-of-speech tags, and searches it with word patterns, regular"
  "expressions or tag patterns. The result is a keyword-in-context concordance"
  "that can be sorted, saved and printed, charted over the texts and turned"
  "into collocate tables. Korvane also makes word lists and compares them by"
  "log-likelihood."
  ""
  "The package holds the desktop program korvane and the command-line tool"
  "korvane-cli, which also writes its results as tab-separated values or JSON"
  "Lines for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
if(KORVANE_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  # The help opens in the desktop's browser.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
endif()
include(CPack)
