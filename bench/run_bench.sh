#!/usr/bin/env bash
# The whole-run benchmark: for each N it makes a game tree of N anims over the nine source
# directories, half of them already in the parameter files, times AddAnims on it and, in the same
# run, the I/O floor of the same work (listing the nine directories, reading the nine files,
# writing as many bytes as the run writes), and prints the ratio and the peak memory. Then, on the
# same tree, --diff and --orphans against -n, interleaved: time and peak memory of each and their
# ratios. Every block of the tree names an anim, so --orphans makes one lookup per block that
# finds its name.
#
#   bench/run_bench.sh [N ...]        (default: 10000 100000 1000000)
#
# BUILD_DIR (default build-bench) is where it builds; REPEATS (default 3) runs per N, best kept.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
repeats=${REPEATS:-3}
if [ $# -gt 0 ]; then sizes=("$@"); else sizes=(10000 100000 1000000); fi

if [ ! -x /usr/bin/time ]; then
  apt-get update >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y time >/dev/null
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DADDANIMS_BENCH=ON >/dev/null
cmake --build "$build" --target AddAnims make_game_tree >/dev/null
exe=$build/AddAnims
make_tree=$build/bench/make_game_tree

work=$(mktemp -d "${TMPDIR:-/tmp}/addanims-run-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

dirs=(actors/no_sym/a_80 actors/no_sym/b_50 actors/no_sym/c_lie actors/no_sym/d_stand
      actors/symmetry/a_80 actors/symmetry/b_50 actors/symmetry/c_lie actors/symmetry/d_stand
      actors/sub_anim)

now() { date +%s%N; }

echo "cores: $(nproc); best of $repeats runs; standard output of the run goes to a file"
printf '%9s %9s %9s %7s %8s %10s %10s %8s %7s\n' \
  N run_s floor_s ratio growth peak_MB files_MB mem_x added
previous=
diff_lines=()
orphan_lines=()
for n in "${sizes[@]}"; do
  tree=$work/tree-$n
  # The old half goes into the parameter files through a first run; then the new half appears.
  "$make_tree" "$tree" "$n" old
  (cd "$tree" && "$exe" >/dev/null)
  "$make_tree" "$tree" "$n" new
  mkdir -p "$work/saved-$n" "$work/copy-$n"
  cp "$tree"/*.ini "$work/saved-$n/"

  best_run= best_floor= peak_kb=
  for _ in $(seq "$repeats"); do
    cp "$work/saved-$n"/*.ini "$tree/"
    sync
    t0=$(now)
    (cd "$tree" && /usr/bin/time -v -o "$work/time.txt" "$exe" >"$work/out.txt")
    t1=$(now)
    run=$((t1 - t0))
    kb=$(awk -F: '/Maximum resident set size/ { print $2 + 0 }' "$work/time.txt")

    # The I/O floor: list the nine directories, read the nine files as the run found them, write
    # the bytes of the nine files as the run left them.
    sync
    t0=$(now)
    for d in "${dirs[@]}"; do LC_ALL=C ls "$tree/$d" >/dev/null; done
    cat "$work/saved-$n"/*.ini >/dev/null
    cp "$tree"/*.ini "$work/copy-$n/"
    t1=$(now)
    floor=$((t1 - t0))

    if [ -z "$best_run" ] || [ "$run" -lt "$best_run" ]; then best_run=$run; fi
    if [ -z "$best_floor" ] || [ "$floor" -lt "$best_floor" ]; then best_floor=$floor; fi
    if [ -z "$peak_kb" ] || [ "$kb" -lt "$peak_kb" ]; then peak_kb=$kb; fi
  done

  files_bytes=$(cat "$tree"/*.ini | wc -c)
  added=$(grep -c 'added\.$' "$work/out.txt" || true)
  growth=-
  if [ -n "$previous" ]; then growth=$(awk -v a="$best_run" -v b="$previous" 'BEGIN { printf "%.1fx", a / b }'); fi
  previous=$best_run
  awk -v n="$n" -v run="$best_run" -v floor="$best_floor" -v growth="$growth" -v kb="$peak_kb" \
    -v bytes="$files_bytes" -v added="$added" 'BEGIN {
      printf "%9d %9.3f %9.3f %7.2f %8s %10.1f %10.1f %8.2f %7d\n", n, run / 1e9, floor / 1e9,
        run / floor, growth, kb / 1024, bytes / 1048576, kb * 1024 / bytes, added }'
  # --diff against its baseline -n, run by run in turn so that both see the same machine, on the
  # files as the run found them (neither writes them).
  cp "$work/saved-$n"/*.ini "$tree/"
  best_dry= best_diff= kb_dry= kb_diff= best_orphans= kb_orphans=
  for _ in $(seq "$repeats"); do
    for mode in -n --diff --orphans; do
      t0=$(now)
      (cd "$tree" && /usr/bin/time -v -o "$work/time.txt" "$exe" "$mode" >"$work/mode.out" 2>&1)
      t1=$(now)
      t=$((t1 - t0))
      kb=$(awk -F: '/Maximum resident set size/ { print $2 + 0 }' "$work/time.txt")
      if [ "$mode" = -n ]; then
        if [ -z "$best_dry" ] || [ "$t" -lt "$best_dry" ]; then best_dry=$t; fi
        if [ -z "$kb_dry" ] || [ "$kb" -lt "$kb_dry" ]; then kb_dry=$kb; fi
      elif [ "$mode" = --diff ]; then
        if [ -z "$best_diff" ] || [ "$t" -lt "$best_diff" ]; then best_diff=$t; fi
        if [ -z "$kb_diff" ] || [ "$kb" -lt "$kb_diff" ]; then kb_diff=$kb; fi
      else
        if [ -z "$best_orphans" ] || [ "$t" -lt "$best_orphans" ]; then best_orphans=$t; fi
        if [ -z "$kb_orphans" ] || [ "$kb" -lt "$kb_orphans" ]; then kb_orphans=$kb; fi
      fi
    done
  done
  diff_lines+=("$(awk -v n="$n" -v a="$best_dry" -v b="$best_diff" -v ka="$kb_dry" -v kb="$kb_diff" \
    'BEGIN { printf "%9d %9.3f %9.3f %7.2f %10.1f %10.1f %7.2f", n, a / 1e9, b / 1e9, b / a,
      ka / 1024, kb / 1024, kb / ka }')")
  orphan_lines+=("$(awk -v n="$n" -v a="$best_dry" -v b="$best_orphans" -v ka="$kb_dry" \
    -v kb="$kb_orphans" 'BEGIN { printf "%9d %9.3f %9.3f %7.2f %10.1f %10.1f %7.2f", n, a / 1e9,
      b / 1e9, b / a, ka / 1024, kb / 1024, kb / ka }')")
  rm -rf "$tree" "$work/saved-$n" "$work/copy-$n"
done
echo
echo "--diff against -n on the same trees (best of $repeats, interleaved):"
printf '%9s %9s %9s %7s %10s %10s %7s\n' N dry_s diff_s time_x dry_MB diff_MB mem_x
printf '%s\n' "${diff_lines[@]}"
echo
echo "--orphans against -n on the same trees (best of $repeats, interleaved):"
printf '%9s %9s %9s %7s %10s %10s %7s\n' N dry_s orphans_s time_x dry_MB orph_MB mem_x
printf '%s\n' "${orphan_lines[@]}"
