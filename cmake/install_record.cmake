# What an install from this build put in a prefix, kept for the uninstall target: one record per
# prefix, build/installed/<MD5 of the prefix>.txt, with the prefix, each file installed and each
# folder the installs made. Run by cmake --install, once first and once last:
#   phase=begin  notes which of the install's folders, and their parents, are there already
#   phase=end    adds this install's files and the folders that were not there to the record
# A package's staging install (cpack, DESTDIR) keeps no record: nothing of it is on this system.
if(NOT "$ENV{DESTDIR}" STREQUAL "" OR CMAKE_INSTALL_PREFIX MATCHES "/_CPack_Packages/")
  return()
endif()
get_filename_component(addanims_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)

if(phase STREQUAL "begin")
  # The folders are the destinations that the install script itself names.
  file(READ "${script}" text)
  string(REGEX MATCHALL "DESTINATION \"\\\${CMAKE_INSTALL_PREFIX}[^\"]*\"" destinations "${text}")
  set(addanims_made_dirs "")
  foreach(destination IN LISTS destinations)
    string(REGEX REPLACE "^DESTINATION \"\\\${CMAKE_INSTALL_PREFIX}/*([^\"]*)\"$" "\\1" relative
                         "${destination}")
    set(dir "${addanims_prefix}/${relative}")
    # Up past the prefix too: the install makes a missing prefix and its missing parents.
    while(NOT IS_DIRECTORY "${dir}" AND NOT EXISTS "${dir}")
      list(APPEND addanims_made_dirs "${dir}")
      get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES addanims_made_dirs)
  return()
endif()

string(MD5 key "${addanims_prefix}")
set(record "${records}/${key}.txt")
set(files "${CMAKE_INSTALL_MANIFEST_FILES}")
set(dirs "${addanims_made_dirs}")
# An earlier install into the same prefix: its files and folders stay in the record.
if(EXISTS "${record}")
  file(STRINGS "${record}" lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^file (.*)$")
      list(APPEND files "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^dir (.*)$")
      list(APPEND dirs "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()
list(REMOVE_DUPLICATES files)
list(REMOVE_DUPLICATES dirs)
set(content "prefix ${addanims_prefix}\n")
foreach(file IN LISTS files)
  string(APPEND content "file ${file}\n")
endforeach()
foreach(dir IN LISTS dirs)
  string(APPEND content "dir ${dir}\n")
endforeach()
file(WRITE "${record}" "${content}")
