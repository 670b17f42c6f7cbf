#!/usr/bin/env bash
# The shell completion that the build made, against the real binary: bash completes every option
# of --help and no other, directories after -C, --directory, --directory= and -nC, and as
# arguments, nothing after a number's option; zsh finds the completion function (skipped, status
# 77, without zsh).
#   tests/completion_test.sh <AddAnims> <completion directory>
set -euo pipefail
tool=$(realpath "$1")
completion=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/game/actors" "$work/gamma" "$work/other"
touch "$work/game.txt" "$work/gone.anm"
ln -s "$tool" "$work/bin/AddAnims"
cd "$work"
failures=0

# The words bash would offer after the command line "$1" (the word being completed is its last,
# empty when the line ends with a blank), one a line, sorted. Bash splits words at "=" as well.
offered() {
  PATH=$work/bin:$PATH bash -c '
    source "$1"
    read -ra COMP_WORDS <<<"${2//=/ = }"
    [[ $2 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _AddAnims
    printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$completion/AddAnims.bash" "$1"
}
expect() {
  local got
  got=$(offered "$1")
  if [ "$got" != "$2" ]; then
    printf 'after "%s" bash offered:\n%s\nexpected:\n%s\n' "$1" "$got" "$2" >&2
    failures=$((failures + 1))
  fi
}

# Every word that starts with "-" in the option column of --help's "Options:" block (not in the
# lines of a text, which start further right).
help_options=$("$tool" --help | sed -n '/^Options:$/,/^$/p' | grep -E '^ {2,6}-' |
  sed 's/^ *//; s/   *[^ ].*$//; s/,/ /g' | tr ' ' '\n' | grep '^-' | sort -u)
[ -n "$help_options" ]
expect "AddAnims -" "$help_options"
expect "AddAnims --d" $'--diff\n--directory\n--dry-run'
expect "AddAnims -n --qu" "--quiet"
for line in "AddAnims -C ga" "AddAnims --directory ga" "AddAnims --directory=ga" "AddAnims -nC ga" \
  "AddAnims -n ga"; do
  expect "$line" $'game\ngamma'
done
expect "AddAnims -C game/" "game/actors"
expect "AddAnims --directory=" $'bin\ngame\ngamma\nother'
expect "AddAnims -q " $'bin\ngame\ngamma\nother'
# A number has nothing to offer; after -C a word with "-" is still a directory.
expect "AddAnims --watch --poll " ""
expect "AddAnims --watch --watch-delay=" ""
expect "AddAnims --watch --watch-delay 5" ""
mkdir "$work/-dashed"
expect "AddAnims -C -da" "-dashed"


PATH=$work/bin:$PATH bash -c 'source "$1"; complete -p AddAnims' _ "$completion/AddAnims.bash" |
  grep -qx 'complete -F _AddAnims AddAnims' || {
  echo "sourcing the bash completion registers nothing for AddAnims" >&2
  failures=$((failures + 1))
}

if [ "$failures" -gt 0 ]; then exit 1; fi
if ! command -v zsh >/dev/null; then
  echo "zsh is not installed: its completion is not tried"
  exit 77
fi
got=$(zsh -fc 'fpath=("$1" $fpath); autoload -Uz compinit; compinit -u -d "$2/zcompdump"
  print -r -- "$_comps[AddAnims] $_comps[AddAnims.exe]"' _ "$completion" "$work")
if [ "$got" != "_AddAnims _AddAnims" ]; then
  echo "zsh's compinit does not take the completion: \"$got\"" >&2
  exit 1
fi
zsh -n "$completion/_AddAnims"
