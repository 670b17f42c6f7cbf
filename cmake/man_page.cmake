# The manual page AddAnims(1): doc/AddAnims.1.in with the project's version filled in, gzipped
# as Debian installs manual pages, and a test that keeps it in step with --help.
include(GNUInstallDirs)

configure_file(${PROJECT_SOURCE_DIR}/doc/AddAnims.1.in ${PROJECT_BINARY_DIR}/AddAnims.1 @ONLY)

# The Windows zip carries no manual page.
if(NOT WIN32)
  find_program(GZIP_COMMAND gzip REQUIRED)
  # -n keeps the name and time out of the archive, so the same page gives the same bytes.
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/AddAnims.1.gz
    COMMAND ${GZIP_COMMAND} -9nkf AddAnims.1
    DEPENDS ${PROJECT_BINARY_DIR}/AddAnims.1
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    VERBATIM)
  add_custom_target(man_page ALL DEPENDS ${PROJECT_BINARY_DIR}/AddAnims.1.gz)
  install(FILES ${PROJECT_BINARY_DIR}/AddAnims.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The help text is the same on every platform, so the check runs where the tool runs natively.
# It needs no GoogleTest: it stays on when the other tests are off.
if(ADDANIMS_TESTS AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME man_page
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:AddAnims> -DPAGE=${PROJECT_BINARY_DIR}/AddAnims.1
            -DLICENSE_FILE=${PROJECT_SOURCE_DIR}/LICENSE -P ${PROJECT_SOURCE_DIR}/doc/check_man_page.cmake)
endif()
