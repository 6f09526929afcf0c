# What `cmake --install` puts where, and the Debian package CPack makes of it.
#
#   bin/tessel-upload                        the command-line uploader
#   lib/<triplet>/jqmarlin/lib*.so.N         the private libraries (versioned sonames);
#                                            programs find them through an $ORIGIN-relative RUNPATH
#   share/man/man1/tessel-upload.1           the manual page
#   share/bash-completion, zsh, fish         completions
#   share/locale/*/LC_MESSAGES/*.mo          the uploader's catalogues
#   share/applications/tessel-upload.desktop "Upload to album" in a file manager's Open With
#   <sysconfdir>/JQMarlin                    the machine settings folder
#
# Components: "uploader" (the above) and "devtools" (the reference album
# service and the other developer tools), packaged separately.

set(TESSEL_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/jqmarlin)
file(RELATIVE_PATH _tessel_bin_to_lib /${CMAKE_INSTALL_BINDIR} /${TESSEL_PRIVATE_LIBDIR})

# Tessel holds the windows too, so it takes the drawing, display and controls
# libraries with it.
foreach(lib tessel jqplatform jqdraw jqdisplay jqcontrols)
  if(TARGET ${lib})
    set_target_properties(${lib} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
                                            INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${lib} LIBRARY DESTINATION ${TESSEL_PRIVATE_LIBDIR} NAMELINK_SKIP COMPONENT uploader)
  endif()
endforeach()

# Everything the installation takes, for builds that make only that.
add_custom_target(tessel_install_targets)

# Programs: the build keeps its own RUNPATH, the installed copy looks beside itself.
function(tessel_install_program target component)
  if(TARGET ${target})
    add_dependencies(tessel_install_targets ${target})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${_tessel_bin_to_lib}")
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
  endif()
endfunction()

tessel_install_program(tessel-upload uploader)
foreach(tool album-service picture-tool xml-check)
  tessel_install_program(${tool} devtools)
endforeach()

set(_tessel_upload_dir ${CMAKE_SOURCE_DIR}/tools/tessel-upload)
install(FILES ${_tessel_upload_dir}/doc/tessel-upload.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT uploader)
install(FILES ${_tessel_upload_dir}/completions/tessel-upload.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME tessel-upload COMPONENT uploader)
install(FILES ${_tessel_upload_dir}/completions/_tessel-upload
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions COMPONENT uploader)
install(FILES ${_tessel_upload_dir}/completions/tessel-upload.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d COMPONENT uploader)
# Pictures chosen in a file manager go to the uploader's windows with "Open With".
install(FILES ${_tessel_upload_dir}/desktop/tessel-upload.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT uploader)
install(DIRECTORY DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/JQMarlin COMPONENT uploader)

# The Debian packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jqmarlin)
set(CPACK_PACKAGE_VENDOR "JQMarlin")
set(CPACK_PACKAGE_CONTACT "JQMarlin developers <dev@jqmarlin.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Photo uploader for the album service")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debug information stays in the build.
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL uploader devtools)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The private libraries are found where the package puts them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "usr/${TESSEL_PRIVATE_LIBDIR}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_UPLOADER_PACKAGE_NAME jqmarlin-uploader)
set(CPACK_DEBIAN_DEVTOOLS_PACKAGE_NAME jqmarlin-devtools)
set(CPACK_DEBIAN_DEVTOOLS_PACKAGE_DEPENDS jqmarlin-uploader)
set(CPACK_COMPONENT_UPLOADER_DESCRIPTION "tessel-upload: uploads pictures into albums from a terminal or a script")
set(CPACK_COMPONENT_DEVTOOLS_DESCRIPTION "Developer tools: the reference album service and picture tools")
include(CPack)
