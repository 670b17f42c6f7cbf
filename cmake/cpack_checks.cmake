# Read by cpack for each generator (CPACK_PROJECT_CONFIG_FILE), and run again once the files are
# installed into the package's staging directory (CPACK_PRE_BUILD_SCRIPTS), which
# CPACK_TEMPORARY_INSTALL_DIRECTORY names only then.

# The same sources give the same package: every time in the .deb and the zip is
# SOURCE_DATE_EPOCH, which CPack reads from the environment. Unless the caller sets it, it is the
# date of the last commit, or outside a git checkout the date of CHANGELOG.md.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND git -C "${CPACK_ADDANIMS_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    file(TIMESTAMP "${CPACK_ADDANIMS_SOURCE_DIR}/CHANGELOG.md" epoch "%s" UTC)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()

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
