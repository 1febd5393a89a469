# Man pages, bash completion and the Debian package.
#
# cmake --install installs the man pages (gzipped, as Debian keeps them) and the completion of
# tavelo-respace beside the programs. cpack -G DEB builds a .deb of the same files under /usr,
# with the Python package in /usr/lib/python3/dist-packages for Debian's python3.

find_program(TAVELO_GZIP gzip REQUIRED)

set(tavelo_man_pages tavelo-respace.1)
if(TAVELO_GUI)
    list(APPEND tavelo_man_pages tavelo.1)
endif()
set(tavelo_man_gz)
foreach(page IN LISTS tavelo_man_pages)
    set(source ${CMAKE_SOURCE_DIR}/docs/man/${page})
    set(gz ${CMAKE_BINARY_DIR}/docs/man/${page}.gz)
    # -n leaves out the name and time stamp, so the same page always gives the same bytes.
    add_custom_command(OUTPUT ${gz}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/docs/man
                       COMMAND ${TAVELO_GZIP} -9 -n -c ${source} > ${gz}
                       DEPENDS ${source}
                       COMMENT "Compressing the man page ${page}"
                       VERBATIM)
    list(APPEND tavelo_man_gz ${gz})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${tavelo_man_gz})
install(FILES ${tavelo_man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${CMAKE_SOURCE_DIR}/completion/tavelo-respace
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The licence (LICENSE, MIT) in Debian's machine-readable copyright format, made from LICENSE,
# the changelog Debian asks of a native package, and the one lintian tag that stays, with its
# reason. In the .deb and beside an install alike, under share/doc/tavelo.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE tavelo_license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
if(NOT tavelo_license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.*)$")
    message(FATAL_ERROR "LICENSE holds no copyright line followed by the licence's text")
endif()
set(tavelo_copyright_holders ${CMAKE_MATCH_1})
string(STRIP "${CMAKE_MATCH_2}" tavelo_license_text)
# Each line of the text indented by one blank, an empty line written as " .".
string(REPLACE "\n\n" "\n.\n" tavelo_license_text "${tavelo_license_text}")
string(REPLACE "\n" "\n " tavelo_license_text " ${tavelo_license_text}")
set(tavelo_doc_dir ${CMAKE_BINARY_DIR}/docs/debian)
file(CONFIGURE OUTPUT ${tavelo_doc_dir}/copyright @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Tavelo

Files: *
Copyright: ${tavelo_copyright_holders}
License: Expat

License: Expat
${tavelo_license_text}
")
add_custom_command(OUTPUT ${tavelo_doc_dir}/changelog.gz
                   COMMAND ${TAVELO_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/cmake/debian/changelog
                           > ${tavelo_doc_dir}/changelog.gz
                   DEPENDS ${CMAKE_SOURCE_DIR}/cmake/debian/changelog
                   COMMENT "Compressing the changelog"
                   VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${tavelo_doc_dir}/changelog.gz)
install(FILES ${tavelo_doc_dir}/copyright ${tavelo_doc_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavelo)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tavelo)

set(CPACK_PACKAGE_NAME tavelo)
set(CPACK_PACKAGE_VENDOR "Tavelo")
# No address is published for the project yet: one in the domain kept for examples, which
# reaches no one, until there is.
set(CPACK_PACKAGE_CONTACT "The Tavelo developers <tavelo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "respace airfoil coordinates by the full-cosine law")
# Lines of at most 79 characters, as Debian's tools show them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tavelo reads an airfoil contour from a coordinate file (.arf, or a Selig or
Lednicer .dat), replaces its points by new points spaced by the full-cosine law
along x or by cosine spacing along the contour, and saves them, for panel codes
such as XFOIL and for CAD. It holds the desktop program tavelo, the
command-line tool tavelo-respace and the Python package tavelo.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
if(TAVELO_PYTHON)
    # Debian's python3 of the version the module is built for, and its numpy.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${TAVELO_PYTHON_DEB_DEPENDS}")
    # The default install and the Python package.
    set(CPACK_INSTALL_CMAKE_PROJECTS
        "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
        "${CMAKE_BINARY_DIR};${PROJECT_NAME};python;/")
endif()
include(CPack)
