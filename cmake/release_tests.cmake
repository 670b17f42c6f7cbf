# Tests of what a release holds beyond the tool: the version in every text, the completion, the
# uninstall and the git hook. None needs GoogleTest, so they stay on when it is missing.
if(NOT ADDANIMS_TESTS)
  return()
endif()
add_test(NAME release_versions
  COMMAND ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION} -DCHANGELOG=${PROJECT_SOURCE_DIR}/CHANGELOG.md
          -DDEBIAN_CHANGELOG=${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in
          -DPAGE=${PROJECT_BINARY_DIR}/AddAnims.1 -P ${PROJECT_SOURCE_DIR}/cmake/check_versions.cmake)
if(CMAKE_CROSSCOMPILING OR WIN32)
  return()
endif()
add_test(NAME completion
  COMMAND ${PROJECT_SOURCE_DIR}/tests/completion_test.sh $<TARGET_FILE:AddAnims>
          ${PROJECT_BINARY_DIR}/completion)
add_test(NAME uninstall
  COMMAND ${PROJECT_SOURCE_DIR}/tests/uninstall_test.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
add_test(NAME git_hook
  COMMAND ${PROJECT_SOURCE_DIR}/tests/git_hook_test.sh $<TARGET_FILE:AddAnims>
          ${PROJECT_SOURCE_DIR})
set_tests_properties(completion git_hook PROPERTIES SKIP_RETURN_CODE 77)
# Both write the build's install_manifest_Unspecified.txt.
set_tests_properties(uninstall PROPERTIES RESOURCE_LOCK install)
# The demo says where it runs, shows the diff of the first file, then the run, in that order.
add_test(NAME demo
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:AddAnims> -DEXAMPLE=${PROJECT_SOURCE_DIR}/examples/game
          -DDEMO=${PROJECT_BINARY_DIR}/demo_test -P ${PROJECT_SOURCE_DIR}/cmake/demo.cmake)
set_tests_properties(demo PROPERTIES PASS_REGULAR_EXPRESSION
  "^The demo runs in [^\n]*/demo_test, a copy of [^\n]*/examples/game\\.\n.*in the first of 9 files:\n\n--- a/a_Anims\\.ini\n\\+\\+\\+ b/a_Anims\\.ini\n.*\n\\+\\[a_80_Jump\\]\n.*\\(and so on in 8 more files\\)\n\nThe run:\n\nAdding standard anims\n.*\nEnd\\.\n\nThe files are written in [^\n]*/demo_test; a second run there adds nothing:\n  cd [^\n]*/demo_test && ")
