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

set(CPACK_PACKAGE_NAME tavelo)
set(CPACK_PACKAGE_VENDOR "Tavelo")
set(CPACK_PACKAGE_CONTACT "Tavelo developers <tavelo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "respace airfoil coordinates by the full-cosine law")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tavelo reads an airfoil contour from a coordinate file (.arf, or a Selig or Lednicer .dat),
replaces its points by new points spaced by the full-cosine law along x or by cosine spacing
along the contour, and saves them, for panel codes such as XFOIL and for CAD. It holds the
desktop program tavelo, the command-line tool tavelo-respace and the Python package tavelo.")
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
