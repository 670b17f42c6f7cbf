# Read by cpack for each generator (CPACK_PROJECT_CONFIG_FILE), and run again once the files are
# installed into the package's staging directory (CPACK_PRE_BUILD_SCRIPTS), which
# CPACK_TEMPORARY_INSTALL_DIRECTORY names only then.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
if(NOT DEFINED CPACK_TEMPORARY_INSTALL_DIRECTORY)
  # Without dpkg-shlibdeps CPack would make a .deb that depends on nothing, and say so in one line
  # among many; stop instead.
  cmake_policy(PUSH)
  cmake_policy(SET CMP0109 NEW)  # a program must be executable, not merely readable
  find_program(ADDANIMS_SHLIBDEPS dpkg-shlibdeps)
  cmake_policy(POP)
  if(NOT ADDANIMS_SHLIBDEPS)
    message(FATAL_ERROR "cpack -G DEB needs dpkg-shlibdeps for the package's dependencies: "
                        "install dpkg-dev")
  endif()
elseif(CPACK_ADDANIMS_LINTIAN_OVERRIDES)
  # The package's lintian overrides, which only the package needs.
  # file(COPY): file(INSTALL) would put the staging directory under DESTDIR once more.
  file(COPY "${CPACK_ADDANIMS_LINTIAN_OVERRIDES}"
       DESTINATION "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
