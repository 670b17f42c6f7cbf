#!/usr/bin/env bash
# The layering, checked: arrows point one way, driver -> animparams -> platform. Fails, naming
# file and line, when a source under platform/ includes from animparams/ or driver/, or one under
# animparams/ includes from driver/. Tests (*_test.*) may include anything: they sit beside the
# unit they test but drive it from above.
#
# Usage: tests/check_includes.sh [root]   (root defaults to the repository this script is in)
set -Eeuo pipefail
# A command that fails without a message of its own still says where the script stopped.
trap 'echo "check_includes.sh: line $LINENO: \"$BASH_COMMAND\" failed with status $?" >&2' ERR
root=${1:-$(dirname "$(realpath "$0")")/..}
cd "$root"

# Each layer and the top-level folders its sources must not include from.
declare -A forbidden=([platform]="animparams driver" [animparams]="driver")

status=0
for layer in platform animparams; do
  [ -d "$layer" ] || continue
  while IFS= read -r -d '' file; do
    case "${file##*/}" in *_test.*) continue ;; esac
    # Every include with its line number and its target as written. A quoted target is looked up
    # beside the file first, as the compiler does, so "../driver/x.h" counts as driver/x.h; a
    # backslash separates too, as MinGW takes it.
    while IFS=$'\t' read -r line target; do
      resolved=${target//\\//}
      if [[ $resolved == .* ]] || [ -e "$(dirname "$file")/$resolved" ]; then
        resolved=$(realpath -m --relative-to=. "$(dirname "$file")/$resolved")
      fi
      top=${resolved%%/*}
      for banned in ${forbidden[$layer]}; do
        if [ "$top" = "$banned" ] && [ "$resolved" != "$top" ]; then
          echo "$file:$line: includes \"$target\": $layer/ may not include from $banned/" >&2
          status=1
        fi
      done
    done < <(awk '
        match($0, /^[ \t]*#[ \t]*include[ \t]*["<][^">]+[">]/) {
          s = substr($0, RSTART, RLENGTH)
          sub(/^[ \t]*#[ \t]*include[ \t]*["<]/, "", s)
          sub(/[">]$/, "", s)
          print FNR "\t" s
        }' "$file")
  done < <(find "$layer" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \
    -o -name '*.inl' \) -print0 | sort -z)
done

if [ "$status" -ne 0 ]; then
  echo "check_includes.sh: the layering driver -> animparams -> platform is broken" >&2
fi
exit "$status"
