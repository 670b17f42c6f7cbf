# What a release installs, and the two packages CPack makes of it from the same build:
#   cpack -G DEB  in a Linux build:  addanims_<version>_amd64.deb
#   cpack -G ZIP  in the MinGW build: AddAnims-<version>-win64.zip
# The version is the project's, as everywhere else.
include(GNUInstallDirs)

if(WIN32)
  # One folder to unzip: the .exe, its texts and the example tree side by side.
  install(TARGETS AddAnims RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
                ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION .)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/game DESTINATION examples)
else()
  install(TARGETS AddAnims RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Debian's places and names: the licence as "copyright", and the changelog and the README
  # gzipped (-n: the same text gives the same bytes).
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/addanims)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${doc_dir} RENAME copyright)
  find_program(GZIP_COMMAND gzip REQUIRED)
  set(gzipped_docs "")
  foreach(pair "CHANGELOG.md;changelog" "README.md;README.md")
    list(GET pair 0 source)
    list(GET pair 1 name)
    set(gz ${PROJECT_BINARY_DIR}/doc/${name}.gz)
    add_custom_command(OUTPUT ${gz}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${PROJECT_BINARY_DIR}/doc/${name}
      COMMAND ${GZIP_COMMAND} -9nf ${PROJECT_BINARY_DIR}/doc/${name}
      DEPENDS ${PROJECT_SOURCE_DIR}/${source}
      VERBATIM)
    list(APPEND gzipped_docs ${gz})
  endforeach()
  add_custom_target(package_docs ALL DEPENDS ${gzipped_docs})
  install(FILES ${gzipped_docs} DESTINATION ${doc_dir})
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "the AddAnims authors")
set(CPACK_PACKAGE_CONTACT "the AddAnims authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "keeps a game's anim parameter files in step with its .anm animation files")
set(CPACK_PACKAGE_DESCRIPTION
    "AddAnims reads the nine anim parameter files (a_Anims.ini ... IdlAnims.ini)\n"
    "of a game, adds a default block for every *.anm animation under actors/\n"
    "that is new, keeps the blocks sorted and free of duplicates, and writes\n"
    "each file back whole and atomically.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
endif()

set(CPACK_DEBIAN_PACKAGE_NAME addanims)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies from the binary's shared libraries, through dpkg-shlibdeps (dpkg-dev);
# cpack_checks.cmake stops a package without them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_checks.cmake)

include(CPack)
