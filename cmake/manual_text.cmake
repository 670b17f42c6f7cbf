# The manual page as plain text with CR LF line ends, for the Windows zip's MANUAL.txt:
#   cmake -DGROFF=<groff> -DFROM=<AddAnims.1> -DTO=<MANUAL.txt> -P manual_text.cmake
# ASCII without bold, underline or escape sequences, so that Notepad shows it as it is.
cmake_minimum_required(VERSION 3.20)
set(ENV{GROFF_NO_SGR} 1)
execute_process(COMMAND "${GROFF}" -t -man -Tascii -P-c -P-b -P-o -P-u "${FROM}"
                OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff could not render ${FROM} (status ${status}):\n${warnings}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${TO}" "${text}")
