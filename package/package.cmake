# The Debian package of both programs, made by cpack from a build (the package preset:
# cmake --workflow --preset package). It holds what cmake --install puts in /usr, with the
# binaries stripped, plus what a Debian package carries besides: the manual pages
# gzipped, and the copyright file and the changelog in /usr/share/doc/tavu/
# (stage.cmake adds them to cpack's staging folder).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "tavu maintainers <maintainers@users.noreply.c-seed-8b38cd19.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "address labels printed side by side on label stock")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_CURRENT_LIST_DIR}/description)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/stage.cmake)
# Read by stage.cmake, which cpack runs with its own variables only.
set(CPACK_TAVU_PACKAGE_DIR ${CMAKE_CURRENT_LIST_DIR})

# A native package: its version has no Debian revision, and the file is named as Debian
# names it (tavu_1.0.0_amd64.deb).
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs load, as dpkg-shlibdeps finds them in the binaries: the C
# library, and the C++ runtime when it is not linked in (TAVU_STATIC_RUNTIME OFF, as the
# package preset builds).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# expat, which the programs load only to read label-sheet templates: dpkg-shlibdeps cannot
# see it in them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libexpat1 (>= 2.2)")
# The label-sheet templates and the font that page outputs will use.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "glabels-data, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# gzip, which every dpkg reads: xz would make the package half as big, but takes seconds
# over the programs of a sanitizer build, whose package every test run makes.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)

include(CPack)
