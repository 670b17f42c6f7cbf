# What an install from this build put in a prefix, kept for the uninstall target: one record per
# prefix, build/installed/<MD5 of the prefix>.txt, with the prefix, each file installed and each
# folder the installs made. Run by cmake --install, once first and once last:
#   phase=begin  notes the folders below the prefix that are there already
#   phase=end    adds this install's files and the folders that were not there to the record
# A package's staging install (cpack, DESTDIR) keeps no record: nothing of it is on this system.
# include() gives the file a policy scope of its own; the install script's policies are old.
cmake_policy(VERSION 3.20)
if(NOT "$ENV{DESTDIR}" STREQUAL "" OR CMAKE_INSTALL_PREFIX MATCHES "/_CPack_Packages/")
  return()
endif()
get_filename_component(addanims_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)

# The folders up to this depth below the prefix are noted before the install; a deeper one is
# taken as there before. The install's own folders lie at most three deep (share/man/man1).
set(depth_noted 4)

if(phase STREQUAL "begin")
  set(addanims_dirs_before "")
  set(pattern "${addanims_prefix}")
  foreach(level RANGE 1 ${depth_noted})
    string(APPEND pattern "/*")
    file(GLOB entries LIST_DIRECTORIES true "${pattern}")
    foreach(entry IN LISTS entries)
      if(IS_DIRECTORY "${entry}")
        list(APPEND addanims_dirs_before "${entry}")
      endif()
    endforeach()
  endforeach()
  # A missing prefix, and its missing parents, the install makes too.
  set(addanims_made_above "")
  set(dir "${addanims_prefix}")
  while(NOT EXISTS "${dir}")
    list(APPEND addanims_made_above "${dir}")
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
  return()
endif()

# The folders this install made: those between each file and the prefix that were not there
# before, and the prefix's own missing parents.
set(made "${addanims_made_above}")
string(LENGTH "${addanims_prefix}/" prefix_length)
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  get_filename_component(dir "${file}" DIRECTORY)
  while(NOT dir IN_LIST addanims_dirs_before)
    string(FIND "${dir}" "${addanims_prefix}/" at)
    if(NOT at EQUAL 0)
      break()
    endif()
    string(SUBSTRING "${dir}" ${prefix_length} -1 relative)
    string(REGEX MATCHALL "[^/]+" parts "${relative}")
    list(LENGTH parts depth)
    if(depth GREATER depth_noted)
      break()
    endif()
    list(APPEND made "${dir}")
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()

string(MD5 key "${addanims_prefix}")
set(record "${records}/${key}.txt")
set(files "${CMAKE_INSTALL_MANIFEST_FILES}")
set(dirs "${made}")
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
