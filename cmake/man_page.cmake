# The manual page AddAnims(1): made with the options' texts (CMakeLists.txt, option_texts), gzipped
# as Debian installs manual pages, and a test that holds it and the completions to the options'
# definition.
include(GNUInstallDirs)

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
  add_dependencies(man_page option_texts)
  # The page names where the README and the completions lie: those of the prefix installed to
  # (cmake --install --prefix, cpack's /usr), so it is written again for that prefix.
  set(page_dir ${PROJECT_BINARY_DIR}/installed_page)
  install(CODE "
    if(IS_ABSOLUTE \"${CMAKE_INSTALL_DATADIR}\")
      set(datadir \"${CMAKE_INSTALL_DATADIR}\")
    else()
      set(datadir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
    endif()
    include(\"${PROJECT_SOURCE_DIR}/cmake/install_places.cmake\")
    addanims_zsh_directory(\"\${CMAKE_INSTALL_PREFIX}\" \"\${datadir}\" zsh_dir)
    file(MAKE_DIRECTORY \"${page_dir}\")
    execute_process(
      COMMAND \"${CMAKE_COMMAND}\" -DDEFINITIONS=${PROJECT_SOURCE_DIR}/driver/option_definitions.txt
              -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DMAN_PAGE=${page_dir}/AddAnims.1
              -DVERSION=${PROJECT_VERSION} \"-DDATADIR=\${datadir}\"
              \"-DZSH_DIR=\${zsh_dir}\" -DONLY_MAN=ON
              -P ${PROJECT_SOURCE_DIR}/cmake/generate_options.cmake
      COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"${GZIP_COMMAND}\" -9nf \"${page_dir}/AddAnims.1\"
      COMMAND_ERROR_IS_FATAL ANY)
    file(INSTALL \"${page_dir}/AddAnims.1.gz\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\")")
endif()

# The check runs where the tool runs natively (it reads --help). It needs no GoogleTest: it stays
# on when the other tests are off.
if(ADDANIMS_TESTS AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME man_page
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:AddAnims>
            -DDEFINITIONS=${PROJECT_SOURCE_DIR}/driver/option_definitions.txt
            -DBUILD_DIR=${PROJECT_BINARY_DIR} -DLICENSE_FILE=${PROJECT_SOURCE_DIR}/LICENSE
            -P ${PROJECT_SOURCE_DIR}/cmake/check_options.cmake)
  # It installs into a scratch prefix, as the uninstall test does.
  set_tests_properties(man_page PROPERTIES RESOURCE_LOCK install)
endif()
