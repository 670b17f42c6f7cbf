# cmake --build build --target uninstall: removes every file that the last `cmake --install
# build` installed, as its install_manifest.txt lists them (with sudo where the install needed
# it). The directories it made stay, but for the project's own doc directory once empty.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/remove_installed.cmake
  VERBATIM)
