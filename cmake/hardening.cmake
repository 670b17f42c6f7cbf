# Optimised builds get the hardening that Debian's dpkg-buildflags gives a package with
# hardening=+all: fortified C library calls, a stack protector, a position-independent
# executable, and relocations read-only and bound at start. The MinGW build gets what PE and its
# runtime offer: the same compiler flags, and an executable that may load at any address and
# runs no data. Sanitized and fuzz builds stay as they are: their runtime does its own checks.
option(ADDANIMS_HARDEN "Build optimised binaries with Debian's hardening flags" ON)
if(ADDANIMS_HARDEN AND NOT ADDANIMS_SANITIZE AND NOT ADDANIMS_FUZZ
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # _FORTIFY_SOURCE needs the optimiser; a Debug build would only warn.
  set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  add_compile_options($<${optimised}:-U_FORTIFY_SOURCE> $<${optimised}:-D_FORTIFY_SOURCE=2>
                      -fstack-protector-strong -Wformat -Werror=format-security)
  if(WIN32)
    # MinGW's stack protector and fortified calls live in libssp, linked in statically.
    add_link_options(-fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat
                     -Wl,--high-entropy-va)
  else()
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_link_options(-Wl,-z,relro -Wl,-z,now)
  endif()
endif()
