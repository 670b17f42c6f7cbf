# cmake --build build --target uninstall: removes what `cmake --install build` put in place, in
# every prefix installed from this build (~/.local and /usr/local alike), and the folders those
# installs made, once empty; folders that were there before stay. Run it with sudo when one of the
# installs needed it. Each prefix's record is build/installed/<MD5 of the prefix>.txt
# (cmake/install_record.cmake); install_manifest.txt lists only the last install.
set(ADDANIMS_INSTALL_RECORDS ${PROJECT_BINARY_DIR}/installed)
# Made here, by the build's owner: an install with sudo then writes its record into it, and one
# without sudo still can.
file(MAKE_DIRECTORY ${ADDANIMS_INSTALL_RECORDS})
# First among the install rules (this file is included before any), and, deferred to the end of
# the top directory, last.
install(CODE "set(phase begin)
  include(\"${PROJECT_SOURCE_DIR}/cmake/install_record.cmake\")")
function(addanims_record_install)
  install(CODE "set(phase end)
    set(records \"${ADDANIMS_INSTALL_RECORDS}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/install_record.cmake\")")
endfunction()
cmake_language(DEFER CALL addanims_record_install)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DRECORDS=${ADDANIMS_INSTALL_RECORDS}
          -P ${PROJECT_SOURCE_DIR}/cmake/remove_installed.cmake
  VERBATIM)
