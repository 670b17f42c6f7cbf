# Fails when a release text names another version than the project: the first released section
# of CHANGELOG.md, the top entry of the Debian changelog, and the date of that section against
# the manual page's.
#   cmake -DVERSION=<x.y.z> -DCHANGELOG=<CHANGELOG.md> -DDEBIAN_CHANGELOG=<changelog.in>
#         -DPAGE=<AddAnims.1> -P check_versions.cmake
cmake_minimum_required(VERSION 3.20)

file(READ "${CHANGELOG}" changelog)
file(READ "${DEBIAN_CHANGELOG}" debian)
file(READ "${PAGE}" page)
set(faults "")

string(REGEX MATCH "\n## \\[([0-9][^]]*)\\] - ([0-9-]+)\n" section "${changelog}")
set(section_version "${CMAKE_MATCH_1}")
set(section_date "${CMAKE_MATCH_2}")
if(NOT section_version STREQUAL VERSION)
  string(APPEND faults "${CHANGELOG}: the first released section is \"${section_version}\"\n")
endif()
string(REGEX MATCH "^addanims \\(([^)]*)\\)" entry "${debian}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  string(APPEND faults "${DEBIAN_CHANGELOG}: the top entry is \"${CMAKE_MATCH_1}\"\n")
endif()
string(REGEX MATCH "\n\\.TH [^\n]*\"([0-9-]+)\" \"AddAnims ([^\"]*)\"" th "${page}")
if(NOT CMAKE_MATCH_2 STREQUAL VERSION OR NOT CMAKE_MATCH_1 STREQUAL section_date)
  string(APPEND faults
         "${PAGE}: the .TH line names ${CMAKE_MATCH_2} of ${CMAKE_MATCH_1}, not ${section_date}\n")
endif()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "The release texts name another version than ${VERSION}:\n${faults}")
endif()
message(STATUS "CHANGELOG.md, the Debian changelog and the manual page: ${VERSION} of ${section_date}")
