#!/usr/bin/env bash
# The whole-run benchmark. For each shape of tree and each N it makes a game tree of N anims, half
# of them already in the parameter files, and times AddAnims on it against the one-process floor
# of the same work (bench/io_floor.cpp: list the nine directories, read the nine files, replace
# each with as many bytes as the run leaves there, fsync and rename), interleaved run by run. It
# prints the minimum and the median of each, their ratio, the growth from the previous N, the
# peak memory against the bytes of the files after the run, and the CPU time (user + system)
# against the floor's: the run lists directories on threads of its own, and cpu_x shows what of
# the gain is overlap rather than less work. On the spread tree it also times a
# warm run where nothing changed (against the same floor) and a run whose standard output is a
# pseudo-terminal (against the same run to a file, both under script), the terminal's own cost
# for the same bytes (cat of the run's output to a pseudo-terminal, against the same run to a
# file), and --diff against -n on the files as the run found them (neither writes them), time
# and peak memory. On every tree it times --orphans against -n, on the files as the run found
# them: every block names an anim, so each one is looked up and found.
#
#   bench/run_bench.sh [N ...]        (default: 100000 1000000)
#
# SHAPES (default "spread long realistic onedir capidle block", see bench/make_game_tree.cpp)
# picks the trees; REPEATS (default 5) the runs of each; BUILD_DIR (default build-bench) where it
# builds; ADDANIMS (default the build's AddAnims) the binary to time.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
repeats=${REPEATS:-5}
shapes=(${SHAPES:-spread long realistic onedir capidle block})
if [ $# -gt 0 ]; then sizes=("$@"); else sizes=(100000 1000000); fi

if [ ! -x /usr/bin/time ] || ! command -v script >/dev/null; then
  apt-get update >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y time bsdutils >/dev/null
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DADDANIMS_BENCH=ON >/dev/null
cmake --build "$build" --target AddAnims make_game_tree io_floor >/dev/null
exe=${ADDANIMS:-$build/AddAnims}
make_tree=$build/bench/make_game_tree
floor_exe=$build/bench/io_floor

work=$(mktemp -d "${TMPDIR:-/tmp}/addanims-run-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

files=(a_Anims.ini b_Anims.ini c_Anims.ini d_Anims.ini as_Anims.ini bs_Anims.ini cs_Anims.ini
       ds_Anims.ini IdlAnims.ini)

now() { date +%s%N; }
# Puts the parameter files of $1 into the tree, missing ones removed, and flushes the disk.
restore() {
  for f in "${files[@]}"; do
    if [ -e "$1/$f" ]; then cp "$1/$f" "$tree/$f"; else rm -f "$tree/$f"; fi
  done
  sync
}
# Runs the command, in the tree, under GNU time; sets elapsed (ns), kb (peak memory) and cpu (user
# plus system time, ms).
timed() {
  local t0 t1
  t0=$(now)
  (cd "$tree" && /usr/bin/time -f '%M %U %S' -o "$work/kb.txt" "$@")
  t1=$(now)
  elapsed=$((t1 - t0))
  read -r kb cpu <<<"$(tail -n 1 "$work/kb.txt" | awk '{ printf "%d %d\n", $1, ($2 + $3) * 1000 }')"
}
sizes_of() { for f in "${files[@]}"; do stat -c %s "$1/$f" 2>/dev/null || echo 0; done; }
# The minimum and the median of the numbers given.
min_med() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[1], v[int((NR + 1) / 2)] }'; }

echo "cores: $(nproc); load: $(cut -d' ' -f1-3 /proc/loadavg); $repeats interleaved runs each"
printf '%-14s %8s %8s %8s %8s %8s %6s %6s %7s %8s %8s %6s %6s\n' shape N run_min run_med \
  floor_min floor_med ratio r_min growth peak_MB files_MB mem_x cpu_x
# One line of the table: report SHAPE N GROWTH PEAK_KB BYTES RUN... -- FLOOR... -- RUN_CPU... --
# FLOOR_CPU... (cpu_x: the median CPU time of the runs against that of the floors)
report() {
  local shape=$1 n=$2 growth=$3 peak=$4 bytes=$5
  shift 5
  local runs=() floors=() run_cpus=() floor_cpus=()
  while [ "$1" != -- ]; do runs+=("$1"); shift; done
  shift
  while [ "$1" != -- ]; do floors+=("$1"); shift; done
  shift
  while [ "$1" != -- ]; do run_cpus+=("$1"); shift; done
  shift
  floor_cpus=("$@")
  read -r rmin rmed <<<"$(min_med "${runs[@]}")"
  read -r fmin fmed <<<"$(min_med "${floors[@]}")"
  read -r _ rcpu <<<"$(min_med "${run_cpus[@]}")"
  read -r _ fcpu <<<"$(min_med "${floor_cpus[@]}")"
  awk -v s="$shape" -v n="$n" -v rmin="$rmin" -v rmed="$rmed" -v fmin="$fmin" -v fmed="$fmed" \
    -v g="$growth" -v kb="$peak" -v bytes="$bytes" -v rcpu="$rcpu" -v fcpu="$fcpu" 'BEGIN {
      printf "%-14s %8d %8.3f %8.3f %8.3f %8.3f %6.2f %6.2f %7s", s, n, rmin / 1e9, rmed / 1e9,
        fmin / 1e9, fmed / 1e9, rmed / fmed, rmin / fmin, g
      if (bytes > 0) printf " %8.1f %8.1f %6.2f", kb / 1024, bytes / 1048576, kb * 1024 / bytes
      else printf " %8s %8s %6s", "-", "-", "-"
      if (fcpu > 0) printf " %6.2f\n", rcpu / fcpu
      else printf " %6s\n", "-" }'
}

for shape in "${shapes[@]}"; do
  previous=
  for n in "${sizes[@]}"; do
    tree=$work/tree
    rm -rf "$tree" "$work/before" "$work/after"
    # The old half goes into the parameter files through a first run; then the new half appears.
    "$make_tree" "$tree" "$n" old "$shape"
    (cd "$tree" && "$exe" >/dev/null)
    "$make_tree" "$tree" "$n" new "$shape"
    mkdir -p "$work/before" "$work/after"
    for f in "${files[@]}"; do if [ -e "$tree/$f" ]; then cp "$tree/$f" "$work/before/"; fi; done

    runs=() floors=() warm=() warm_floors=() pty=() pty_file=() pty_cat=() dry=() diffs=() peak=0
    written=
    dry_kb=0 diff_kb=0 orphans=() orphans_dry=()
    runs_cpu=() floors_cpu=() warm_cpu=() warm_floors_cpu=() pty_cpu=() pty_file_cpu=()
    pty_cat_cpu=() dry_cpu=() diffs_cpu=() orphans_cpu=() orphans_dry_cpu=()
    for _ in $(seq "$repeats"); do
      restore "$work/before"
      timed "$exe" >"$work/out.txt"
      runs+=("$elapsed") runs_cpu+=("$cpu")
      if [ "$kb" -gt "$peak" ]; then peak=$kb; fi
      if [ -z "$written" ]; then
        for f in "${files[@]}"; do cp "$tree/$f" "$work/after/"; done
        read -r -a written <<<"$(sizes_of "$tree" | tr '\n' ' ')"
      fi
      restore "$work/before"
      timed "$floor_exe" . "${written[@]}"
      floors+=("$elapsed") floors_cpu+=("$cpu")
      if [ "$shape" = spread ]; then
        restore "$work/after"
        timed "$exe" >/dev/null
        warm+=("$elapsed") warm_cpu+=("$cpu")
        restore "$work/after"
        timed "$floor_exe" . "${written[@]}"
        warm_floors+=("$elapsed") warm_floors_cpu+=("$cpu")
        restore "$work/before"
        timed script -qec "$exe" /dev/null >/dev/null
        pty+=("$elapsed") pty_cpu+=("$cpu")
        restore "$work/before"
        timed script -qec "$exe >$work/out-script.txt" /dev/null >/dev/null
        pty_file+=("$elapsed") pty_file_cpu+=("$cpu")
        timed script -qec "cat $work/out.txt" /dev/null >/dev/null
        pty_cat+=("$elapsed") pty_cat_cpu+=("$cpu")
        restore "$work/before"
        timed "$exe" -n >/dev/null
        dry+=("$elapsed") dry_cpu+=("$cpu")
        if [ "$kb" -gt "$dry_kb" ]; then dry_kb=$kb; fi
        timed "$exe" --diff >/dev/null 2>&1
        diffs+=("$elapsed") diffs_cpu+=("$cpu")
        if [ "$kb" -gt "$diff_kb" ]; then diff_kb=$kb; fi
      fi
      restore "$work/before"
      timed "$exe" -n >/dev/null
      orphans_dry+=("$elapsed") orphans_dry_cpu+=("$cpu")
      timed "$exe" --orphans >/dev/null
      orphans+=("$elapsed") orphans_cpu+=("$cpu")
    done
    bytes=$(cat "$work/after"/*.ini | wc -c)
    growth=-
    read -r _ median <<<"$(min_med "${runs[@]}")"
    if [ -n "$previous" ]; then growth=$(awk -v a="$median" -v b="$previous" 'BEGIN { printf "%.1fx", a / b }'); fi
    previous=$median
    report "$shape" "$n" "$growth" "$peak" "$bytes" "${runs[@]}" -- "${floors[@]}" -- \
      "${runs_cpu[@]}" -- "${floors_cpu[@]}"
    if [ "$shape" = spread ]; then
      report spread-warm "$n" - 0 0 "${warm[@]}" -- "${warm_floors[@]}" -- \
        "${warm_cpu[@]}" -- "${warm_floors_cpu[@]}"
      report spread-pty "$n" - 0 0 "${pty[@]}" -- "${pty_file[@]}" -- \
        "${pty_cpu[@]}" -- "${pty_file_cpu[@]}"
      report spread-ttycat "$n" - 0 0 "${pty_cat[@]}" -- "${pty_file[@]}" -- \
        "${pty_cat_cpu[@]}" -- "${pty_file_cpu[@]}"
      report spread-diff "$n" - 0 0 "${diffs[@]}" -- "${dry[@]}" -- \
        "${diffs_cpu[@]}" -- "${dry_cpu[@]}"
      awk -v n="$n" -v a="$dry_kb" -v b="$diff_kb" 'BEGIN {
        printf "%-14s %8d peak memory: -n %.1f MB, --diff %.1f MB, %.2fx\n", "spread-diff", n,
          a / 1024, b / 1024, b / a }'
    fi
    report "$shape-orph" "$n" - 0 0 "${orphans[@]}" -- "${orphans_dry[@]}" -- \
      "${orphans_cpu[@]}" -- "${orphans_dry_cpu[@]}"
  done
done
echo "floor: bench/io_floor; spread-warm: a second run over the files as the first left them;"
echo "spread-pty: standard output to a pseudo-terminal against a file, both under script -qec"
echo "spread-ttycat: cat of the run's standard output to a pseudo-terminal (the terminal's own"
echo "  cost for those bytes) against the run to a file, both under script -qec"
echo "spread-diff: --diff (its columns run_*) against -n (its columns floor_*), same files"
echo "<shape>-orph: --orphans (its columns run_*) against -n (its columns floor_*), same files"
echo "cpu_x: the median user + system time of the run against that of the floor (GNU time)"
rm -rf "$work/tree"
