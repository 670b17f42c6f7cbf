#!/usr/bin/env bash
# The console benchmark, under wine: one run of AddAnims.exe over a tree of N anims (the "new"
# half of make_game_tree's, each one announced) with standard output on a file, on NUL (through
# cmd) and on a terminal (a pseudo-terminal, which wine gives the program as its console),
# interleaved, best of REPEATS. Each target's start-up (the same command with --version) is timed
# in the same round; the net time is the run's less its start-up, and the ratio is to the file's.
#
#   bench/console_bench.sh [EXE [N]]    (default: build-mingw/AddAnims.exe 10000)
#
# BUILD_DIR (default build-bench) holds the tree generator; REPEATS (default 3).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-$root/build-mingw/AddAnims.exe}")
n=${2:-10000}
build=${BUILD_DIR:-$root/build-bench}
repeats=${REPEATS:-3}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DADDANIMS_BENCH=ON >/dev/null
cmake --build "$build" --target make_game_tree >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/addanims-console-bench.XXXXXX")
export WINEPREFIX=${WINEPREFIX:-$work/wineprefix} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
wine wineboot.exe -i >/dev/null 2>&1 || true
wineserver -w

tree=$work/tree
"$build/bench/make_game_tree" "$tree" "$n" new
cp "$exe" "$tree/AddAnims.exe"

now() { date +%s%N; }
# One run with its parameter files removed first, so that every run adds the same anims.
run() {
  rm -f "$tree"/*.ini
  local t0 t1 args=${2:-}
  t0=$(now)
  case $1 in
    file) (cd "$tree" && wine AddAnims.exe $args >"$work/out.txt" </dev/null) ;;
    nul) (cd "$tree" && wine cmd /c "AddAnims.exe $args >NUL" </dev/null >/dev/null) ;;
    terminal) (cd "$tree" && script -qfec "wine AddAnims.exe $args" /dev/null </dev/null >/dev/null) ;;
  esac
  t1=$(now)
  echo $((t1 - t0))
}
declare -A best start
keep_best() { if [ -z "${!1:-}" ] || [ "$2" -lt "${!1}" ]; then printf -v "$1" %s "$2"; fi; }
for _ in $(seq "$repeats"); do
  for target in file nul terminal; do
    keep_best "start[$target]" "$(run "$target" --version)"
    keep_best "best[$target]" "$(run "$target")"
  done
done
run file >/dev/null
added=$(grep -c 'added\.' "$work/out.txt" || true)
echo "N=$n ($added announced), best of $repeats, interleaved"
printf '%-9s %8s %8s %8s %7s\n' target run_s start_s net_s ratio
for target in file nul terminal; do
  awk -v t="${best[$target]}" -v s="${start[$target]}" -v f="${best[file]}" -v fs="${start[file]}" \
    -v name="$target" 'BEGIN { printf "%-9s %8.2f %8.2f %8.2f %6.2fx\n", name, t / 1e9, s / 1e9,
      (t - s) / 1e9, (t - s) / (f - fs) }'
done
