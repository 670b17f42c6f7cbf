# Copies a text with CR LF line ends, as Notepad wants them: cmake -DFROM=<in> -DTO=<out> -P crlf.cmake
cmake_minimum_required(VERSION 3.20)
file(READ "${FROM}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${TO}" "${text}")
