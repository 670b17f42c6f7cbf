#!/usr/bin/env bash
# The watch benchmark, Linux: what an idle watch costs, and how an export reaches the files.
#   1. CPU of an idle --watch (and of --poll 1) over IDLE seconds, from /usr/bin/time, on a tree
#      of IDLE_N anims in one directory (default 1); with BASE=EXE2 that build too, interleaved
#      round by round (REPEATS rounds), pinned with taskset to CPU (default the last core).
#   2. An export of N anims into a watched tree in one burst: the time from its last file to the
#      last block in a_Anims.ini, and how many runs the burst gave; beside it a plain run on the
#      same tree, timed in the same round (the latency should be the quiet time plus about one
#      run). REPEATS rounds, interleaved.
#
#   bench/watch_bench.sh [EXE [N]]    (default: build/AddAnims 10000; IDLE=60, REPEATS=3)
#   IDLE_N=100000 IDLE=20 BASE=/tmp/main/AddAnims bench/watch_bench.sh build-bench/AddAnims 0
#                                     (N 0: the idle part only)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-$root/build/AddAnims}")
n=${2:-10000}
idle=${IDLE:-60}
repeats=${REPEATS:-3}
idle_n=${IDLE_N:-1}
base=${BASE:+$(realpath "$BASE")}
cpu=${CPU:-$(($(nproc) - 1))}
work=$(mktemp -d "${TMPDIR:-/tmp}/addanims-watch-bench.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

game() {
  rm -rf "$1"
  mkdir -p "$1"/actors/no_sym/a_80 "$1"/actors/sub_anim
  touch "$1"/actors/sub_anim/i1_look.anm
}

now() { date +%s.%N; }

idle_game() {
  game "$1"
  if [ "$idle_n" -gt 1 ]; then
    (cd "$1/actors/no_sym/a_80" && seq -f 'a_80_%06g.anm' 1 "$idle_n" | xargs touch)
  fi
}

echo "Idle watch of $idle_n anims, ${idle} s, on CPU $cpu:"
for round in $(seq "$repeats"); do
  for build in "$exe" $base; do
    idle_game "$work/idle"
    (cd "$work/idle" && taskset -c "$cpu" /usr/bin/time -f "%U %S" -o "$work/time" "$build" \
      >/dev/null)
    read -r user system <"$work/time"
    printf '  round %d %s\n    %-10s user %s s, system %s s (its first run alone, the baseline)\n' \
      "$round" "$build" "plain run" "$user" "$system"
    for mode in "" "--poll 1"; do
      idle_game "$work/idle"
      # shellcheck disable=SC2086
      (cd "$work/idle" && exec taskset -c "$cpu" /usr/bin/time -f "%U %S" -o "$work/time" \
        "$build" --watch $mode >/dev/null 2>"$work/err") &
      pid=$!
      pids+=("$pid")
      sleep "$idle"
      # The watcher is the child of time; the signal goes to it, and time reports.
      kill -INT "$(pgrep -P "$pid")"
      wait "$pid" || true
      read -r user system <"$work/time"
      printf '    %-10s user %s s, system %s s\n' "${mode:-inotify}" "$user" "$system"
    done
  done
done

[ "$n" -gt 0 ] || exit 0
echo "Export of $n anims in one burst (quiet time 500 ms):"
for round in $(seq "$repeats"); do
  game "$work/w"
  (cd "$work/w" && exec "$exe" --watch >/dev/null 2>"$work/err") &
  pid=$!
  pids+=("$pid")
  until grep -q Watching "$work/err"; do sleep 0.05; done
  last=$(printf 'a_80_%06d' "$n")
  (cd "$work/w/actors/no_sym/a_80" && seq -f 'a_80_%06g.anm' 1 "$n" | xargs touch)
  done_at=$(now)
  until grep -q "\[$last\]" "$work/w/a_Anims.ini" 2>/dev/null; do sleep 0.005; done
  written_at=$(now)
  kill -INT "$pid"
  wait "$pid" || true
  runs=$(grep -c "Run started" "$work/err")
  # The baseline: one plain run over the same tree, from scratch.
  game "$work/p"
  (cd "$work/p/actors/no_sym/a_80" && seq -f 'a_80_%06g.anm' 1 "$n" | xargs touch)
  start=$(now)
  (cd "$work/p" && "$exe" >/dev/null)
  end=$(now)
  printf '  round %d: last file to blocks %.3f s, runs %d (the first run, then %d); plain run %.3f s\n' \
    "$round" "$(echo "$written_at - $done_at" | bc)" "$runs" $((runs - 1)) "$(echo "$end - $start" | bc)"
done
