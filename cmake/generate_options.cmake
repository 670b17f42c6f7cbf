# Makes every text that lists the options out of driver/option_definitions.txt, on the build
# host (cmake -P: a cross build runs it too, and never runs the tool it builds):
#   <OUTPUT_DIR>/generated/driver/option_table.h   the getopt table and --help's option lines
#   <OUTPUT_DIR>/completion/AddAnims.bash, _AddAnims  the completions, from completion/*.in
#   <MAN_PAGE>                                     doc/AddAnims.1.in with its OPTIONS and places
# With -DONLY_MAN=ON it writes the manual page alone (the install writes it for its own prefix).
#   cmake -DDEFINITIONS=<file> -DSOURCE_DIR=<dir> -DOUTPUT_DIR=<dir> -DMAN_PAGE=<file>
#         -DVERSION=<version> -DDATADIR=<absolute share directory> -DZSH_DIR=<absolute directory>
#         -P generate_options.cmake

cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/option_definitions.cmake)

# "dry-run" -> "kDryRun"; "--" alone has none.
function(option_identifier name out)
  string(REGEX REPLACE "^--" "" name "${name}")
  string(REPLACE "-" ";" words "${name}")
  set(identifier "k")
  foreach(word IN LISTS words)
    string(SUBSTRING "${word}" 0 1 first)
    string(SUBSTRING "${word}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND identifier "${first}${rest}")
  endforeach()
  set(${out} "${identifier}" PARENT_SCOPE)
endfunction()

function(roff_name text out)
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# --help: the names in a column of 25, the text beside them, its further lines under it.
set(help_width 25)
set(help_text "")
foreach(i RANGE 1 ${option_count})
  set(column "  ")
  if(option_${i}_short STREQUAL "")
    string(APPEND column "    ")
  else()
    string(APPEND column "${option_${i}_short}, ")
  endif()
  string(APPEND column "${option_${i}_name}")
  if(NOT option_${i}_argument STREQUAL "")
    string(APPEND column " ${option_${i}_argument}")
  endif()
  string(LENGTH "${column}" used)
  if(used GREATER_EQUAL help_width)
    message(FATAL_ERROR "${option_${i}_name}: the names fill the column of ${help_width}")
  endif()
  math(EXPR pad "${help_width} - ${used}")
  string(REPEAT " " ${pad} padding)
  string(REPEAT " " ${help_width} indent)
  string(REPLACE "\n" "\n${indent}" lines "${option_${i}_help}")
  string(APPEND help_text "${column}${padding}${lines}\n")
endforeach()

# The manual page's OPTIONS: a tagged paragraph each.
set(man_options "")
foreach(i RANGE 1 ${option_count})
  roff_name("${option_${i}_name}" long)
  roff_name("${option_${i}_short}" short)
  set(argument "${option_${i}_argument}")
  if(short STREQUAL "" AND argument STREQUAL "")
    set(tag ".B ${long}")
  elseif(argument STREQUAL "")
    set(tag ".BR ${short} \", \" ${long}")
  elseif(short STREQUAL "")
    set(tag ".BI ${long} \" ${argument}\"")
  else()
    set(tag ".BR ${short} \" \\fI${argument}\\fR, \" ${long} \" \\fI${argument}\\fR\"")
  endif()
  string(APPEND man_options ".TP\n${tag}\n${option_${i}_man}\n")
endforeach()

file(READ "${SOURCE_DIR}/doc/AddAnims.1.in" page)
# Replaced one by one: the texts hold ";", which a CMake list would split at.
string(REPLACE "@ADDANIMS_OPTIONS@\n" "${man_options}" page "${page}")
string(REPLACE "@PROJECT_VERSION@" "${VERSION}" page "${page}")
roff_name("${DATADIR}" datadir)
string(REPLACE "@ADDANIMS_DATADIR@" "${datadir}" page "${page}")
roff_name("${ZSH_DIR}" zsh_dir)
string(REPLACE "@ADDANIMS_ZSH_DIR@" "${zsh_dir}" page "${page}")
if(page MATCHES "@[A-Z_]+@")
  message(FATAL_ERROR "doc/AddAnims.1.in: ${CMAKE_MATCH_0} is not filled in")
endif()
file(WRITE "${MAN_PAGE}" "${page}")
if(ONLY_MAN)
  return()
endif()

# The getopt table: an option with a short form has it as its value, the others 256 on.
set(long_only 256)
set(ids "")
set(long_options "")
set(short_options "-:")
set(ranges "")
foreach(i RANGE 1 ${option_count})
  if(option_${i}_name STREQUAL "--")
    continue()
  endif()
  option_identifier("${option_${i}_name}" id)
  if(option_${i}_short STREQUAL "")
    set(value ${long_only})
    math(EXPR long_only "${long_only} + 1")
  else()
    string(SUBSTRING "${option_${i}_short}" 1 1 letter)
    set(value "'${letter}'")
    string(APPEND short_options "${letter}")
    if(NOT option_${i}_argument STREQUAL "")
      string(APPEND short_options ":")
    endif()
  endif()
  string(APPEND ids "  ${id} = ${value},\n")
  set(has_arg no_argument)
  if(NOT option_${i}_argument STREQUAL "")
    set(has_arg required_argument)
  endif()
  string(REGEX REPLACE "^--" "" bare "${option_${i}_name}")
  string(APPEND long_options "    {\"${bare}\", ${has_arg}, nullptr, ${id}},\n")
  if(NOT option_${i}_minimum STREQUAL "")
    string(APPEND ranges "    {${id}, ${option_${i}_minimum}, ${option_${i}_maximum}, "
                         "\"${option_${i}_minimum} to ${option_${i}_maximum}\"},\n")
  endif()
endforeach()
if(ranges STREQUAL "")
  set(ranges "    {0, 0, 0, \"\"},\n")
endif()

string(REPLACE "\\" "\\\\" help_literal "${help_text}")
string(REPLACE "\"" "\\\"" help_literal "${help_literal}")
string(REGEX REPLACE "\n$" "" help_literal "${help_literal}")
string(REPLACE "\n" "\\n\"\n    \"" help_literal "${help_literal}")
file(WRITE "${OUTPUT_DIR}/generated/driver/option_table.h" "\
// Made by cmake/generate_options.cmake from driver/option_definitions.txt: edit that file.
#pragma once

#include <getopt.h>

#include <string_view>

namespace driver::option_table {

// The value getopt_long gives for each option.
enum Id : int {
${ids}};

inline constexpr option kLongOptions[] = {
${long_options}    {nullptr, 0, nullptr, 0},
};
// \"-\": every other argument comes in its place among the options, as option 1; \":\": a missing
// value is told apart from an unknown option.
inline constexpr char kShortOptions[] = \"${short_options}\";

// The values a number may take, and the words that say so.
struct Range {
  int id;
  int minimum;
  int maximum;
  const char* text;
};
inline constexpr Range kRanges[] = {
${ranges}};

// The lines of --help's \"Options:\" block.
inline constexpr std::string_view kHelpLines =
    \"${help_literal}\\n\";

}  // namespace driver::option_table
")

# The completions: bash's lists of names, and zsh's _arguments entry of each option.
set(zsh_arguments "")
foreach(i RANGE 1 ${option_count})
  set(long "${option_${i}_name}")
  set(short "${option_${i}_short}")
  if(long STREQUAL "--")
    continue()  # _arguments -S knows it
  endif()
  # The description in brackets, on one line, quoted for zsh.
  string(REPLACE "\n" " " description "${option_${i}_help}")
  string(REPLACE "[" "\\[" description "${description}")
  string(REPLACE "]" "\\]" description "${description}")
  string(REPLACE "'" "'\\''" description "${description}")
  set(value "")
  set(short_value "${short}")
  set(long_value "${long}")
  if(option_${i}_complete STREQUAL "directory")
    set(value ":directory:_files -/")
  elseif(option_${i}_complete STREQUAL "number")
    string(TOLOWER "${option_${i}_argument}" unit)
    set(value ":${unit}: ")
  elseif(option_${i}_complete STREQUAL "command")
    set(value ":command:_command_names -e")
  endif()
  if(NOT value STREQUAL "")
    set(short_value "${short}+")
    set(long_value "${long}=")
  endif()
  if(option_${i}_alone STREQUAL "yes")
    set(exclusion "(- *)")
  elseif(option_${i}_repeat STREQUAL "yes")
    set(exclusion "*")
  elseif(NOT short STREQUAL "")
    set(exclusion "(${short} ${long})")
  else()
    set(exclusion "")
  endif()
  if(short STREQUAL "")
    set(zsh_entry "'${exclusion}${long_value}[${description}]${value}'")
  else()
    set(zsh_entry "'${exclusion}'{${short_value},${long_value}}'[${description}]${value}'")
  endif()
  string(APPEND zsh_arguments "  ${zsh_entry} \\\n")
endforeach()

file(READ "${SOURCE_DIR}/completion/AddAnims.bash.in" bash)
string(REPLACE "@ADDANIMS_OPTIONS@" "${option_names}" bash "${bash}")
string(REPLACE "@ADDANIMS_DIRECTORY_OPTIONS@" "${option_directory_names}" bash "${bash}")
string(REPLACE "@ADDANIMS_NUMBER_OPTIONS@" "${option_number_names}" bash "${bash}")
string(REPLACE "@ADDANIMS_COMMAND_OPTIONS@" "${option_command_names}" bash "${bash}")
file(WRITE "${OUTPUT_DIR}/completion/AddAnims.bash" "${bash}")
file(READ "${SOURCE_DIR}/completion/_AddAnims.in" zsh)
string(REPLACE "@ADDANIMS_OPTIONS@\n" "${zsh_arguments}" zsh "${zsh}")
file(WRITE "${OUTPUT_DIR}/completion/_AddAnims" "${zsh}")
