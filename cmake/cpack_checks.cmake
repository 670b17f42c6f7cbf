# Read by cpack for each generator. Without dpkg-shlibdeps CPack would make a .deb that depends on
# nothing, and say so in one line among many; stop instead.
if(CPACK_GENERATOR STREQUAL "DEB")
  cmake_policy(PUSH)
  cmake_policy(SET CMP0109 NEW)  # a program must be executable, not merely readable
  find_program(ADDANIMS_SHLIBDEPS dpkg-shlibdeps)
  cmake_policy(POP)
  if(NOT ADDANIMS_SHLIBDEPS)
    message(FATAL_ERROR "cpack -G DEB needs dpkg-shlibdeps for the package's dependencies: "
                        "install dpkg-dev")
  endif()
endif()
