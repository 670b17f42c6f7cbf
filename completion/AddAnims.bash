# bash completion for AddAnims: its options, and directories after -C and --directory and as
# arguments. The options come from the tool's own --help, read once a shell, so a new option
# completes without a change here: each line of its "Options:" block lists the names, and a word
# after them names the value (DIR: a directory, any other: a file).

# Fills _AddAnims_options and _AddAnims_file_options from "$1 --help".
_AddAnims_read_help() {
  _AddAnims_options=() _AddAnims_file_options=()
  local line column word value in_block=0
  local -a names
  while IFS= read -r line; do
    if [[ $line == Options: ]]; then
      in_block=1
      continue
    fi
    ((in_block)) || continue
    [[ -n $line ]] || break
    column=${line#"${line%%[! ]*}"}
    [[ $column == -* ]] || continue
    # The names end where two blanks start the description.
    column=${column%%  *}
    names=() value=
    for word in ${column//,/ }; do
      if [[ $word == -*=* ]]; then
        names+=("${word%%=*}")
        value=${word#*=}
      elif [[ $word == -* ]]; then
        names+=("$word")
      else
        value=$word
      fi
    done
    _AddAnims_options+=("${names[@]}")
    if [[ -n $value && $value != DIR ]]; then _AddAnims_file_options+=("${names[@]}"); fi
  done < <("$1" --help 2>/dev/null)
  _AddAnims_help_of=$1
}

# True when the option "$1" (or the last letter of a cluster such as -nC) is one of "${@:2}".
_AddAnims_takes() {
  local option=$1 name
  shift
  if [[ $option == -[!-]?* ]]; then option=-${option: -1}; fi
  for name; do
    [[ $option == "$name" ]] && return 0
  done
  return 1
}

_AddAnims() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  [[ ${_AddAnims_help_of-} == "${COMP_WORDS[0]}" ]] || _AddAnims_read_help "${COMP_WORDS[0]}"
  # "--directory=ga" reaches here split at the "=" (COMP_WORDBREAKS).
  if [[ $cur == = ]]; then
    cur= prev=${COMP_WORDS[COMP_CWORD - 1]}
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  COMPREPLY=()
  if _AddAnims_takes "$prev" "${_AddAnims_file_options[@]}"; then
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  elif [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "${_AddAnims_options[*]}" -- "$cur")
  else
    # After -C, --directory, and as an argument of its own: a directory.
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -d -- "$cur")
  fi
}

complete -F _AddAnims AddAnims AddAnims.exe
