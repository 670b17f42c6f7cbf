# The demo: a fresh copy of the example tree, what a run would change in it (the diff of its
# first file), then the run itself; then two artists' runs merged as git's merge driver merges
# them.
#   cmake -DTOOL=<AddAnims> -DEXAMPLE=<examples/game> -DDEMO=<build/demo> -P demo.cmake
cmake_minimum_required(VERSION 3.20)
# To standard output, as the tool writes, so that the two keep their order in a pipe too. Each
# argument is taken whole from ARGV<n>: ${ARGN} would split a text at its ";".
function(say)
  set(text "")
  math(EXPR last "${ARGC} - 1")
  foreach(i RANGE ${last})
    string(APPEND text "${ARGV${i}}")
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${text}")
endfunction()

file(REMOVE_RECURSE "${DEMO}")
file(COPY "${EXAMPLE}/" DESTINATION "${DEMO}")
say("The demo runs in ${DEMO}, a copy of ${EXAMPLE}.\n")

# The diff goes to standard output, the run's messages to standard error.
execute_process(COMMAND "${TOOL}" --diff --quiet WORKING_DIRECTORY "${DEMO}"
                OUTPUT_VARIABLE diff ERROR_VARIABLE messages COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "(^|\n)--- " headers "${diff}")
list(LENGTH headers files)
string(FIND "${diff}" "\n--- " second)
if(second GREATER -1)
  string(SUBSTRING "${diff}" 0 ${second} diff)
  string(APPEND diff "\n")
endif()
math(EXPR others "${files} - 1")
say("What the run will change (AddAnims --diff), in the first of ${files} files:\n\n"
        "${diff}\n(and so on in ${others} more files)\n\nThe run:\n")

execute_process(COMMAND "${TOOL}" WORKING_DIRECTORY "${DEMO}" COMMAND_ERROR_IS_FATAL ANY)
say("\nThe files are written in ${DEMO}; a second run there adds nothing:\n"
        "  cd ${DEMO} && ${TOOL}")


# Two artists each add an anim next to the other's and run the tool; --merge joins the two files
# that git alone would leave in conflict.
set(merge "${DEMO}-merge")
file(REMOVE_RECURSE "${merge}")
foreach(side ours theirs)
  file(COPY "${DEMO}/" DESTINATION "${merge}/${side}")
endforeach()
file(TOUCH "${merge}/ours/actors/no_sym/a_80/a_80_jog.anm")
file(TOUCH "${merge}/theirs/actors/no_sym/a_80/a_80_kick.anm")
foreach(side ours theirs)
  execute_process(COMMAND "${TOOL}" --quiet WORKING_DIRECTORY "${merge}/${side}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(COPY_FILE "${DEMO}/a_Anims.ini" "${merge}/base.ini")
file(COPY_FILE "${merge}/ours/a_Anims.ini" "${merge}/merged.ini")
execute_process(COMMAND "${TOOL}" --merge base.ini merged.ini theirs/a_Anims.ini a_Anims.ini
                WORKING_DIRECTORY "${merge}" COMMAND_ERROR_IS_FATAL ANY)
file(READ "${merge}/merged.ini" merged)
string(REPLACE "\r" "" merged "${merged}")
say("\nOne artist adds a_80_jog, another a_80_kick, each runs the tool, and the merge driver\n"
    "(AddAnims --merge BASE OURS THEIRS PATH) joins their a_Anims.ini:\n\n${merged}")
