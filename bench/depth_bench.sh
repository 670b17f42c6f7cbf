#!/usr/bin/env bash
# The depth benchmark, Linux: what the working directory's depth costs a run. The same game of N
# anims (half of them new, bench/make_game_tree) is run from directories DEPTHS levels deep, with
# -n so that each run finds the same work; for each build and depth it prints the system calls of
# one run (strace -c -f: a count, the same on every run) and the min/median/max time of REPEATS
# runs, interleaved build by build and depth by depth, pinned to one core.
#
#   bench/depth_bench.sh [NAME=EXE ...]    (default: run=build/AddAnims)
#
# N        anims, default 1000; DEPTHS default "3 23 200"; REPEATS default 11
# CPU      the core to pin to (default the machine's last)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
n=${N:-1000}
depths=(${DEPTHS:-3 23 200})
repeats=${REPEATS:-11}
cpu=${CPU:-$(($(nproc) - 1))}
builds=()
for build in "${@:-run=$root/build/AddAnims}"; do builds+=("${build%%=*}=$(realpath "${build#*=}")"); done
make_tree=${MAKE_TREE:-$root/build/bench/make_game_tree}
[ -x "$make_tree" ] || make_tree=$root/build-bench/bench/make_game_tree
work=$(mktemp -d "${TMPDIR:-/tmp}/addanims-depth-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# One game per depth: the levels above it are a/a/..., the game itself the last.
declare -A games
for depth in "${depths[@]}"; do
  dir=$work/$depth
  for ((level = 1; level < depth; level++)); do dir=$dir/a; done
  mkdir -p "$dir"
  "$make_tree" "$dir/game" "$n" old >/dev/null
  (cd "$dir/game" && "${builds[0]#*=}" >/dev/null)
  "$make_tree" "$dir/game" shuffle >/dev/null
  "$make_tree" "$dir/game" "$n" new >/dev/null
  games[$depth]=$dir/game
done

declare -A times
for ((round = 0; round < repeats; round++)); do
  for depth in "${depths[@]}"; do
    for build in "${builds[@]}"; do
      exe=${build#*=}
      # The shell's own cd (which looks at every level) is left out of the time.
      times[$build,$depth]+="$(cd "${games[$depth]}" && start=$(date +%s%N) &&
        taskset -c "$cpu" "$exe" -n >/dev/null && echo $((($(date +%s%N) - start) / 1000))) "
    done
  done
done

printf '%-10s %6s %9s %9s %9s %22s\n' build depth syscalls readlink stat 'ms min/median/max'
for build in "${builds[@]}"; do
  exe=${build#*=}
  for depth in "${depths[@]}"; do
    (cd "${games[$depth]}" && strace -f -qq -c -o "$work/counts" "$exe" -n >/dev/null)
    total=$(awk '$NF == "total" {print $4}' "$work/counts")
    readlinks=$(awk '$NF == "readlink" {print $4}' "$work/counts")
    stats=$(awk '$NF == "newfstatat" || $NF == "stat" || $NF == "lstat" {s += $4} END {print s + 0}' \
      "$work/counts")
    spread=$(tr ' ' '\n' <<<"${times[$build,$depth]}" | grep . | sort -n |
      awk '{t[NR] = $1} END {printf "%.1f/%.1f/%.1f", t[1] / 1000, t[int((NR + 1) / 2)] / 1000, t[NR] / 1000}')
    printf '%-10s %6s %9s %9s %9s %22s\n' "${build%%=*}" "$depth" "$total" "${readlinks:-0}" \
      "$stats" "$spread"
  done
done
