# make deb: a Debian package of the same install, under /usr. The shared
# library dependencies are worked out by dpkg-shlibdeps from the binaries, so
# they name the exact Debian packages and versions the build linked against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gimbly3d)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Gimbly 3D developers")
set(CPACK_PACKAGE_CONTACT "Gimbly 3D developers <developers@gimbly3d.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D dress-up program for one or up to eight players on a LAN")
set(CPACK_PACKAGE_DESCRIPTION "Pick a body, then give it eyes, ears, a nose, a mouth, eyebrows,
a moustache, feet and a hat. Up to eight copies play together on a local
network, where everyone sees every figure side by side.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.gimbly3d.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
include(CPack)
