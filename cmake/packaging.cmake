# What a release installs, and the two packages CPack makes of it from the same build:
#   cpack -G DEB  in a Linux build:  addanims_<version>_amd64.deb
#   cpack -G ZIP  in the MinGW build: AddAnims-<version>-win64.zip
# The version is the project's, as everywhere else.
include(GNUInstallDirs)

if(WIN32)
  # The application manifest and the version resource that Explorer's Properties show.
  enable_language(RC)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/AddAnims.manifest.in
                 ${PROJECT_BINARY_DIR}/packaging/AddAnims.manifest @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/AddAnims.rc.in
                 ${PROJECT_BINARY_DIR}/packaging/AddAnims.rc @ONLY)
  # The resource compiler does not follow the manifest that the script names.
  set_property(SOURCE ${PROJECT_BINARY_DIR}/packaging/AddAnims.rc APPEND PROPERTY OBJECT_DEPENDS
               ${PROJECT_BINARY_DIR}/packaging/AddAnims.manifest)
  target_sources(AddAnims PRIVATE ${PROJECT_BINARY_DIR}/packaging/AddAnims.rc)

  # One folder to unzip: the .exe, its texts and the example tree side by side. The texts as
  # .txt with CR LF line ends, so that a double-click opens them in Notepad as they are. The
  # README is the one for Windows users; the Markdown one is for those who build the tool.
  install(TARGETS AddAnims RUNTIME DESTINATION .)
  set(windows_texts "")
  foreach(pair "packaging/windows/README.txt;README.txt" "LICENSE;LICENSE.txt"
               "CHANGELOG.md;CHANGELOG.txt")
    list(GET pair 0 source)
    list(GET pair 1 name)
    set(text ${PROJECT_BINARY_DIR}/packaging/${name})
    add_custom_command(OUTPUT ${text}
      COMMAND ${CMAKE_COMMAND} -DFROM=${PROJECT_SOURCE_DIR}/${source} -DTO=${text}
              -P ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
      DEPENDS ${PROJECT_SOURCE_DIR}/${source} ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
      VERBATIM)
    list(APPEND windows_texts ${text})
  endforeach()
  # The manual page rendered as text, where the build host has groff.
  find_program(ADDANIMS_GROFF groff)
  if(ADDANIMS_GROFF)
    set(text ${PROJECT_BINARY_DIR}/packaging/MANUAL.txt)
    add_custom_command(OUTPUT ${text}
      COMMAND ${CMAKE_COMMAND} -DGROFF=${ADDANIMS_GROFF} -DFROM=${PROJECT_BINARY_DIR}/AddAnims.1
              -DTO=${text} -P ${PROJECT_SOURCE_DIR}/cmake/manual_text.cmake
      DEPENDS ${PROJECT_BINARY_DIR}/AddAnims.1 ${PROJECT_SOURCE_DIR}/cmake/manual_text.cmake
      VERBATIM)
    list(APPEND windows_texts ${text})
  else()
    message(STATUS "groff not found: the zip will hold no MANUAL.txt (apt-get install groff)")
  endif()
  add_custom_target(package_texts ALL DEPENDS ${windows_texts})
  install(FILES ${windows_texts} DESTINATION .)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/game DESTINATION examples)
else()
  install(TARGETS AddAnims RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A stripped install (cpack, cmake --install --strip) also drops the compiler's notes, as
  # Debian's dh_strip does.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/AddAnims\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")
  # Completion where bash-completion and zsh look for it, under /usr as under ~/.local.
  install(FILES ${PROJECT_BINARY_DIR}/completion/AddAnims.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME AddAnims)
  # zsh's place depends on the prefix installed to (cmake/install_places.cmake).
  install(CODE "
    include(\"${PROJECT_SOURCE_DIR}/cmake/install_places.cmake\")
    if(IS_ABSOLUTE \"${CMAKE_INSTALL_DATADIR}\")
      set(datadir \"${CMAKE_INSTALL_DATADIR}\")
    else()
      set(datadir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
    endif()
    addanims_zsh_directory(\"\${CMAKE_INSTALL_PREFIX}\" \"\${datadir}\" zsh_dir)
    file(INSTALL \"${PROJECT_BINARY_DIR}/completion/_AddAnims\" DESTINATION \"\${zsh_dir}\")")

  # The package's maintainer, in the control file and the Debian changelog. The project has no
  # address to give, so the default is one that cannot be mistaken for a real one, and the
  # package tells lintian why (packaging/debian/lintian-overrides.in). A packager sets a real
  # one: -DADDANIMS_PACKAGE_MAINTAINER="Name <name@example.org>".
  set(default_maintainer "the AddAnims authors <addanims@invalid>")
  set(ADDANIMS_PACKAGE_MAINTAINER "${default_maintainer}" CACHE STRING
      "Maintainer of the Debian package: \"Name <address>\"")
  string(REGEX REPLACE "^.*<(.*)>$" "\\1" ADDANIMS_PACKAGE_ADDRESS "${ADDANIMS_PACKAGE_MAINTAINER}")

  # Debian's places and names: the licence as "copyright"; the project is its own upstream (a
  # native package), so its Debian changelog is "changelog" and the project's own one keeps its
  # name. Texts are gzipped with -n: the same text gives the same bytes.
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/addanims)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${doc_dir} RENAME copyright)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in
                 ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
  find_program(GZIP_COMMAND gzip REQUIRED)
  set(gzipped_docs "")
  foreach(pair "${PROJECT_BINARY_DIR}/packaging/changelog;changelog"
               "${PROJECT_SOURCE_DIR}/CHANGELOG.md;CHANGELOG.md"
               "${PROJECT_SOURCE_DIR}/README.md;README.md")
    list(GET pair 0 source)
    list(GET pair 1 name)
    set(gz ${PROJECT_BINARY_DIR}/doc/${name}.gz)
    add_custom_command(OUTPUT ${gz}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${PROJECT_BINARY_DIR}/doc/${name}
      COMMAND ${GZIP_COMMAND} -9nf ${PROJECT_BINARY_DIR}/doc/${name}
      DEPENDS ${source}
      VERBATIM)
    list(APPEND gzipped_docs ${gz})
  endforeach()
  add_custom_target(package_docs ALL DEPENDS ${gzipped_docs})
  install(FILES ${gzipped_docs} DESTINATION ${doc_dir})
  if(ADDANIMS_PACKAGE_MAINTAINER STREQUAL default_maintainer)
    # Only the package holds it (cpack_checks.cmake puts it there); cmake --install has no use
    # for it.
    configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides.in
                   ${PROJECT_BINARY_DIR}/packaging/lintian/addanims @ONLY)
    set(CPACK_ADDANIMS_LINTIAN_OVERRIDES ${PROJECT_BINARY_DIR}/packaging/lintian/addanims)
  endif()
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "the AddAnims authors")
if(NOT WIN32)
  set(CPACK_PACKAGE_CONTACT "${ADDANIMS_PACKAGE_MAINTAINER}")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "keeps a game's anim parameter files in step with its .anm animation files")
# One string: CMake would join several with ";", and that would start every continued line.
set(CPACK_PACKAGE_DESCRIPTION "\
AddAnims reads the nine anim parameter files (a_Anims.ini ... IdlAnims.ini)
of a game, adds a default block for every *.anm animation under actors/
that is new, keeps the blocks sorted and free of duplicates, and writes
each file back whole and atomically.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
endif()

set(CPACK_DEBIAN_PACKAGE_NAME addanims)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies from the binary's shared libraries, through dpkg-shlibdeps (dpkg-dev);
# cpack_checks.cmake stops a package without them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_checks.cmake)
set(CPACK_ADDANIMS_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_checks.cmake)

include(CPack)

include(${PROJECT_SOURCE_DIR}/cmake/release_tests.cmake)
