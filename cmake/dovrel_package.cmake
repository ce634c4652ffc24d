# The Debian package: `cpack -G DEB` in a build folder after building it (scripts/package makes it
# from the release preset). Shared-library dependencies are computed by dpkg-shlibdeps; the font and
# the GL drivers the game loads at run time are named here, since no library links them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dovrel)
set(CPACK_PACKAGE_VENDOR Kestrova)
set(CPACK_PACKAGE_CONTACT "Kestrova <hello@dovrel.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pretend-play city for young children")
set(CPACK_PACKAGE_DESCRIPTION
    "Dovrel is a small city to play in, made for young children. There is nothing to win or lose:
every character and object answers a touch with movement, sound or sparkles. Children drag
characters and toys around furnished places, drop them onto things that react, and move
between the places of a building and the street, with a mouse or a touch screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://dovrel.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comfortaa")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0, xdg-utils")
include(CPack)
