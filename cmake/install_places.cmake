# Where an install into a prefix puts the zsh completion: zsh looks in share/zsh/site-functions
# of /usr/local and of its own prefix, Debian's zsh (the .deb's prefix, /usr) in
# /usr/share/zsh/vendor-completions instead. Read when configuring and again when installing,
# for the prefix of the install (cmake --install --prefix, cpack's /usr).
function(addanims_zsh_directory prefix datadir out)
  if(prefix STREQUAL "/usr")
    set(${out} "${datadir}/zsh/vendor-completions" PARENT_SCOPE)
  else()
    set(${out} "${datadir}/zsh/site-functions" PARENT_SCOPE)
  endif()
endfunction()
