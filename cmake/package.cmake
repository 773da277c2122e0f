# Install layout and the Debian package. cmake --install puts tarsk and tarsk-tool in the prefix's bin and
# the README and the copyright file (Debian's machine-readable format) in share/doc/tarsk; cpack (in the build folder) makes tarsk_<version>_<arch>.deb from the same
# rules, with the library dependencies that dpkg-shlibdeps finds. scripts/check_package.sh checks it.
include(GNUInstallDirs)
install(TARGETS tarsk tarsk-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md cmake/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarsk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "UCI chess engine")
set(CPACK_PACKAGE_DESCRIPTION "Tarsk is a UCI chess engine: a chess GUI or match manager starts it and drives it
over standard input and output. Also the developer tool tarsk-tool (perft, eval, bench).")
set(CPACK_PACKAGE_CONTACT "Tarsk developers <tarsk@localhost>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
