#!/usr/bin/env bash
# The merge driver's benchmark, Linux: --merge of two runs' a_Anims.ini of N blocks each (each run
# added ADDED anims of its own to a base of N) against a plain run over the base tree of N anims
# that adds nothing, the same machine, interleaved, REPEATS rounds; the median and the fastest
# of each. It also checks that the merge equals the run on the union of the anims.
#
#   bench/merge_bench.sh [EXE [N]]    (default: build/AddAnims 10000; ADDED=100, REPEATS=40)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-$root/build/AddAnims}")
n=${2:-10000}
added=${ADDED:-100}
repeats=${REPEATS:-40}
work=$(mktemp -d "${TMPDIR:-/tmp}/addanims-merge-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

anims() {  # anims DIR PREFIX COUNT
  (cd "$1/actors/no_sym/a_80" && for ((i = 1; i <= $3; i++)); do : >"a_80_$2$i.anm"; done)
}
mkdir -p "$work/base/actors/no_sym/a_80" "$work/base/actors/sub_anim"
touch "$work/base/actors/sub_anim/i1_look.anm"
anims "$work/base" anim "$n"
(cd "$work/base" && "$exe" -q)
for side in ours theirs; do
  cp -r "$work/base" "$work/$side"
  anims "$work/$side" "$side" "$added"
  (cd "$work/$side" && "$exe" -q)
done
cp -r "$work/ours" "$work/union"
anims "$work/union" theirs "$added"
(cd "$work/union" && "$exe" -q)
cp "$work/ours/a_Anims.ini" "$work/merged.ini"
"$exe" --merge "$work/base/a_Anims.ini" "$work/merged.ini" "$work/theirs/a_Anims.ini" a_Anims.ini
cmp -s "$work/merged.ini" "$work/union/a_Anims.ini" ||
  { echo "the merge differs from the run on the union" >&2; exit 1; }

now() { date +%s%N; }
merges=() runs=()
for ((r = 0; r < repeats; r++)); do
  cp "$work/ours/a_Anims.ini" "$work/merged.ini"
  t=$(now)
  "$exe" --merge "$work/base/a_Anims.ini" "$work/merged.ini" "$work/theirs/a_Anims.ini" a_Anims.ini
  merges+=($(($(now) - t)))
  t=$(now)
  (cd "$work/base" && "$exe" -q)
  runs+=($(($(now) - t)))
done
report() {  # report NAME TIMES...
  local name=$1
  shift
  printf '%s\n' "$@" | sort -n | awk -v name="$name" '
    { t[NR] = $1 }
    END { printf "%-6s median %.1f ms, fastest %.1f ms (%d rounds)\n", name,
          t[int((NR + 1) / 2)] / 1e6, t[1] / 1e6, NR }'
}
echo "$n blocks, $added added on each side:"
report merge "${merges[@]}"
report run "${runs[@]}"
