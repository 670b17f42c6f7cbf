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
          ${PROJECT_SOURCE_DIR}/completion)
add_test(NAME uninstall
  COMMAND ${PROJECT_SOURCE_DIR}/tests/uninstall_test.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
add_test(NAME git_hook
  COMMAND ${PROJECT_SOURCE_DIR}/tests/git_hook_test.sh $<TARGET_FILE:AddAnims>
          ${PROJECT_SOURCE_DIR})
set_tests_properties(completion git_hook PROPERTIES SKIP_RETURN_CODE 77)
