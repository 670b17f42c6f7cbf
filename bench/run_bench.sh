#!/usr/bin/env bash
# The whole-run benchmark. For each shape of tree and each N it makes a game tree of N anims, half
# of them already in the parameter files, and times one or more builds of AddAnims on it against
# two floors of the same work, interleaved run by run and pinned with taskset to 1 and to 4 cores:
#   io_floor        bench/io_floor.cpp, one thread: list the nine directories, read the nine
#                   files, replace each with as many bytes as the run leaves there (temporary
#                   file, fsync, rename, fsync of the directory);
#   parallel_floor  bench/parallel_floor.cpp, the same calls with the nine types overlapped on
#                   threads (listing, reading, writing the temporary file), renames in order.
# The files' blocks are shuffled before the new half appears (ORDER=sorted keeps them as a run
# writes them, in the set's order, which hides what placing them costs the reader).
#
# It prints, for each shape, N, core count and build: the median and minimum time, the median
# against each floor's median, the growth of the median per decade of N beside the io floor's,
# the peak memory against the bytes of the nine files after the run, and the median against the
# first build's. Each build's files after its first run are compared with the first build's.
#
#   bench/run_bench.sh [N ...]        (default: 10000 100000 1000000)
#
# SHAPES   trees, default "spread onedir capidle long" (see bench/make_game_tree.cpp)
# ORDER    shuffled (default) or sorted: the order of the blocks in the files the run finds
# CORES    core counts to pin to, default "1 4"; FIRST_CPU the first core used (default the last
#          cores of the machine, away from core 0)
# REPEATS  interleaved rounds of each, default 3
# BUILDS   the builds to time, NAME=PATH[:VAR=VALUE...] each (the variables set for that build
#          only), default "run=" the build's AddAnims; the first one makes the trees
# OUTPUT   file (default) or pipe: where the builds' standard output goes (a pipe to cat, which
#          a run may write on a thread of its own)
# BUILD_DIR where the benchmark builds (default build-bench); RESULTS a file that keeps every
#          time measured (shape N cores name nanoseconds peak_kb bytes, one line each)
# EXTRAS=1 also times, on the spread tree with the first build: a warm run (nothing to change),
#          standard output on a pseudo-terminal, --diff against -n, and --orphans against -n
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
repeats=${REPEATS:-3}
shapes=(${SHAPES:-spread onedir capidle long})
order=${ORDER:-shuffled}
output=${OUTPUT:-file}
cores=(${CORES:-1 4})
if [ $# -gt 0 ]; then sizes=("$@"); else sizes=(10000 100000 1000000); fi

if [ ! -x /usr/bin/time ] || ! command -v script >/dev/null; then
  apt-get update >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y time bsdutils >/dev/null
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DADDANIMS_BENCH=ON >/dev/null
cmake --build "$build" --target AddAnims make_game_tree io_floor parallel_floor >/dev/null
read -r -a builds <<<"${BUILDS:-run=$build/AddAnims}"
make_tree=$build/bench/make_game_tree

most=0
for c in "${cores[@]}"; do if [ "$c" -gt "$most" ]; then most=$c; fi; done
first_cpu=${FIRST_CPU:-$(($(nproc) > most ? $(nproc) - most : 0))}

work=$(mktemp -d "${TMPDIR:-/tmp}/addanims-run-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
results=${RESULTS:-$work/results.txt}
: >"$results"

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
# Runs the command in the tree on CPUS (a taskset list), under GNU time; sets elapsed (ns) and kb
# (peak memory).
timed() {
  local cpus=$1 t0 t1
  shift
  t0=$(now)
  (cd "$tree" && taskset -c "$cpus" /usr/bin/time -f '%M' -o "$work/kb.txt" "$@")
  t1=$(now)
  elapsed=$((t1 - t0))
  kb=$(tail -n 1 "$work/kb.txt")
}
# The command line of build $1 (NAME=PATH[:VAR=VALUE...]) as words for env.
command_of() {
  local given=${1#*=}
  local path vars=()
  path=$(realpath "${given%%:*}")
  # env only where there are variables: its exec would be counted against the floors.
  if [ "$given" = "$path" ]; then echo "$path"; return; fi
  IFS=: read -r -a vars <<<"${given#*:}"
  echo env "${vars[@]}" "$path"
}
sizes_of() { for f in "${files[@]}"; do stat -c %s "$1/$f" 2>/dev/null || echo 0; done; }

echo "machine: $(nproc) cores; load: $(cut -d' ' -f1-3 /proc/loadavg); $repeats interleaved rounds;" \
  "files $order; output on a $output; pinned from core $first_cpu"
for b in "${builds[@]}"; do echo "build ${b%%=*}: $(command_of "$b")"; done

for shape in "${shapes[@]}"; do
  for n in "${sizes[@]}"; do
    tree=$work/tree
    rm -rf "$tree" "$work/before" "$work/after"
    # The old half goes into the parameter files through a first run; then the new half appears.
    "$make_tree" "$tree" "$n" old "$shape"
    first=($(command_of "${builds[0]}"))
    (cd "$tree" && "${first[@]}" >/dev/null)
    if [ "$order" = shuffled ]; then "$make_tree" "$tree" shuffle; fi
    "$make_tree" "$tree" "$n" new "$shape"
    mkdir -p "$work/before" "$work/after"
    for f in "${files[@]}"; do if [ -e "$tree/$f" ]; then cp "$tree/$f" "$work/before/"; fi; done
    (cd "$tree" && "${first[@]}" >/dev/null)
    for f in "${files[@]}"; do cp "$tree/$f" "$work/after/"; done
    read -r -a written <<<"$(sizes_of "$tree" | tr '\n' ' ')"
    bytes=$(cat "$work/after"/*.ini | wc -c)

    for round in $(seq "$repeats"); do
      for c in "${cores[@]}"; do
        cpus=$first_cpu-$((first_cpu + c - 1))
        restore "$work/before"
        timed "$cpus" "$build/bench/io_floor" . "${written[@]}"
        echo "$shape $n $c io_floor $elapsed $kb $bytes" >>"$results"
        restore "$work/before"
        timed "$cpus" "$build/bench/parallel_floor" . "${written[@]}"
        echo "$shape $n $c parallel_floor $elapsed $kb $bytes" >>"$results"
        for b in "${builds[@]}"; do
          restore "$work/before"
          if [ "$output" = pipe ]; then
            timed "$cpus" $(command_of "$b") > >(cat >/dev/null)
          else
            timed "$cpus" $(command_of "$b") >"$work/out.txt"
          fi
          echo "$shape $n $c ${b%%=*} $elapsed $kb $bytes" >>"$results"
          if [ "$round" = 1 ] && [ "$c" = "${cores[0]}" ]; then
            for f in "${files[@]}"; do
              cmp -s "$tree/$f" "$work/after/$f" || echo "build ${b%%=*}: $f differs ($shape $n)"
            done
          fi
        done
      done
    done

    if [ "${EXTRAS:-0}" = 1 ] && [ "$shape" = spread ]; then
      cpus=$first_cpu-$((first_cpu + most - 1))
      run() { timed "$cpus" "${first[@]}" "$@"; }
      for _ in $(seq "$repeats"); do
        restore "$work/after"
        run >/dev/null
        echo "spread-warm $n $most ${builds[0]%%=*} $elapsed $kb 0" >>"$results"
        restore "$work/after"
        timed "$cpus" "$build/bench/io_floor" . "${written[@]}"
        echo "spread-warm $n $most io_floor $elapsed $kb 0" >>"$results"
        restore "$work/before"
        timed "$cpus" script -qec "${first[*]}" /dev/null >/dev/null
        echo "spread-pty $n $most terminal $elapsed $kb 0" >>"$results"
        restore "$work/before"
        timed "$cpus" script -qec "${first[*]} >$work/out-script.txt" /dev/null >/dev/null
        echo "spread-pty $n $most file $elapsed $kb 0" >>"$results"
        restore "$work/before"
        run -n >/dev/null
        echo "spread-diff $n $most -n $elapsed $kb 0" >>"$results"
        run --diff >/dev/null 2>&1
        echo "spread-diff $n $most --diff $elapsed $kb 0" >>"$results"
        run --orphans >/dev/null
        echo "spread-orphans $n $most --orphans $elapsed $kb 0" >>"$results"
      done
    fi
  done
done

# The table: medians and minimums from the results, ratios to the floors and to the first build of
# the same shape, N and cores, and growth to the previous N of the same row.
awk -v first="${builds[0]%%=*}" '
  { key = $1 " " $2 " " $3 " " $4; t[key] = t[key] " " $5 / 1e9
    if ($6 > peak[key]) peak[key] = $6; bytes[key] = $7
    if (!(key in seen)) { seen[key] = 1; keys[++nk] = key } }
  function median(list,   v, k, i, j, x) {
    k = split(list, v, " ")
    for (i = 2; i <= k; ++i) { x = v[i]; for (j = i - 1; j >= 1 && v[j] > x; --j) v[j + 1] = v[j]; v[j + 1] = x }
    low = v[1]
    return k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
  }
  END {
    for (i = 1; i <= nk; ++i) { med[keys[i]] = median(t[keys[i]]); lowest[keys[i]] = low }
    printf "%-14s %8s %3s %-15s %8s %8s %6s %6s %6s %6s %7s %8s %8s %6s\n", "shape", "N", "cpu",
      "build", "median", "min", "x_io", "x_par", "x_" first, "decade", "io_dec", "peak_MB",
      "files_MB", "mem_x"
    for (i = 1; i <= nk; ++i) {
      split(keys[i], f, " ")
      base = f[1] " " f[2] " " f[3]
      io = base " io_floor"; par = base " parallel_floor"; ref = base " " first
      growth = "-"; io_growth = "-"
      for (j = 1; j <= nk; ++j) {
        split(keys[j], g, " ")
        if (g[1] == f[1] && g[3] == f[3] && g[4] == f[4] && g[2] < f[2] && g[2] > best[i]) {
          best[i] = g[2]; prev = keys[j]
        }
      }
      if (best[i] > 0) {
        decades = log(f[2] / best[i]) / log(10)
        growth = sprintf("%.1fx", (med[keys[i]] / med[prev]) ^ (1 / decades))
        previo = f[1] " " best[i] " " f[3] " io_floor"
        if (previo in med && io in med) io_growth = sprintf("%.1fx", (med[io] / med[previo]) ^ (1 / decades))
      }
      printf "%-14s %8d %3d %-15s %8.3f %8.3f", f[1], f[2], f[3], f[4], med[keys[i]], lowest[keys[i]]
      printf " %6s", io in med && io != keys[i] ? sprintf("%.2f", med[keys[i]] / med[io]) : "-"
      printf " %6s", par in med && par != keys[i] ? sprintf("%.2f", med[keys[i]] / med[par]) : "-"
      printf " %6s", ref in med && ref != keys[i] && f[4] !~ /_floor$/ ? sprintf("%.2f", med[keys[i]] / med[ref]) : "-"
      printf " %6s %7s", growth, io_growth
      if (bytes[keys[i]] > 0 && f[4] !~ /_floor$/)
        printf " %8.1f %8.1f %6.2f\n", peak[keys[i]] / 1024, bytes[keys[i]] / 1048576,
          peak[keys[i]] * 1024 / bytes[keys[i]]
      else printf " %8s %8s %6s\n", "-", "-", "-"
    }
  }' "$results"
echo "x_io, x_par: the median against that of io_floor, parallel_floor (same shape, N, cores);"
echo "x_${builds[0]%%=*}: against the first build's; decade: the median's growth per tenfold N;"
echo "io_dec: io_floor's; mem_x: peak memory (GNU time) against the nine files' bytes after the run"
if [ "${EXTRAS:-0}" = 1 ]; then
  echo "spread-warm: a second run over the files as the first left them, beside io_floor;"
  echo "spread-pty: standard output on a pseudo-terminal and on a file, both under script -qec;"
  echo "spread-diff: --diff and -n on the files as the run found them; spread-orphans: --orphans"
fi
rm -rf "$work/tree"
