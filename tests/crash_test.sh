#!/usr/bin/env bash
# Crash safety: kills the real binary with SIGKILL at random moments of a run over a large tree.
# After every kill each parameter file holds exactly its old bytes or exactly its new bytes, the
# only other files left behind are temporary files of the tool's own pattern beside a parameter
# file, and no other file has changed. Stale temporary files and decoys stay where they are, and a
# run over the crashed tree still writes exactly the files that an uninterrupted run writes.
#
# Usage: tests/crash_test.sh AddAnims [kills]   (kills defaults to 200)
set -Eeuo pipefail
# A command that fails without a message of its own still says where the script stopped.
trap 'echo "crash_test.sh: line $LINENO: \"$BASH_COMMAND\" failed with status $?" >&2' ERR
exe=$(realpath "$1")
kills_wanted=${2:-200}
here=$(dirname "$(realpath "$0")")
source "$here/reliability_tree.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/addanims-crash-XXXXXX")
trap 'rm -rf "$work"' EXIT
temp_pattern='(^|/)\.AddAnims-[A-Za-z0-9]{6}\.tmp$'

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

make_tree "$work/old" 6000 3000
# A stale temporary file with parameter-file text, and files that only look like the tool's.
printf '\r\n[a_80_stale]\r\nstale=1\r\n\r\n' >"$work/old/.AddAnims-Stale1.tmp"
printf 'keep me\r\n' >"$work/old/AddAnims-abcdef.tmp"
printf 'keep me\r\n' >"$work/old/.AddAnims-abcdef.tmp.bak"
printf 'keep me\r\n' >"$work/old/anims/.AddAnims-toolong.tmp"

cp -a "$work/old" "$work/new"
(cd "$work/new" && "$exe" >/dev/null) || fail "the uninterrupted run failed"
# The idle set may lower-case and reorder ids when it reads its own file again, so a run over a
# tree whose idle file is already new gives this idle file.
cp -a "$work/new" "$work/new2"
(cd "$work/new2" && "$exe" >/dev/null) || fail "the second uninterrupted run failed"
for f in "${files[@]::8}"; do
  cmp -s "$work/new/$f" "$work/new2/$f" || fail "$f changes at a second run"
done
idle=${files[8]}
for f in "${files[@]}"; do
  cmp -s "$work/old/$f" "$work/new/$f" && fail "$f is not changed by a run"
done
# Everything but the parameter files, which no run may change or remove.
others() { (cd "$1" && find . -type f ! -name '*.ini' -printf '%p %s %T@\n' |
  grep -Ev '(^|/)\.AddAnims-[A-Za-z0-9]{6}\.tmp ' | sort); }
others "$work/old" >"$work/others.txt"
others "$work/new" | cmp -s - "$work/others.txt" || fail "an uninterrupted run changed other files"

# The longest useful delay: a little more than an uninterrupted run takes. A dry run reads and
# scans everything and writes nothing, so the writes start at about the time it takes. The
# fastest of three of each: a timing taken while the machine was busy would let most later runs
# finish before their kill.
fastest_ms() {
  local best= ms start
  for _ in 1 2 3; do
    cp -a "$work/old" "$work/timing"
    start=$(date +%s%N)
    (cd "$work/timing" && "$exe" "$@" >/dev/null)
    ms=$((($(date +%s%N) - start) / 1000000))
    rm -rf "$work/timing"
    if [ -z "$best" ] || ((ms < best)); then best=$ms; fi
  done
  echo "$best"
}
writes_ms=$(fastest_ms --dry-run)
run_ms=$(($(fastest_ms) + 5))
((writes_ms < run_ms)) || writes_ms=$((run_ms / 2))  # the writes come last

cp -a "$work/old" "$work/run"
kills=0 finished=0 reruns=0 mixed_states=0
declare -A leftovers=()
for ((round = 1; kills < kills_wanted && round <= 4 * kills_wanted; round++)); do
  # Every other kill falls into the writes.
  if ((round % 2)); then
    delay_ms=$((RANDOM % run_ms))
  else
    delay_ms=$((writes_ms + RANDOM % (run_ms - writes_ms)))
  fi
  (cd "$work/run" && exec "$exe" >/dev/null) &
  pid=$!
  sleep "$((delay_ms / 1000)).$(printf '%03d' $((delay_ms % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  status=0
  { wait "$pid"; } 2>/dev/null || status=$?
  if [ "$status" = 137 ]; then
    kills=$((kills + 1))
  elif [ "$status" = 0 ]; then
    finished=$((finished + 1))
  else
    fail "round $round: the run ended with status $status"
  fi

  new_count=0
  for f in "${files[@]}"; do
    if cmp -s "$work/run/$f" "$work/new/$f"; then
      new_count=$((new_count + 1))
    elif ! cmp -s "$work/run/$f" "$work/old/$f"; then
      fail "round $round (killed after ${delay_ms} ms): $f is neither its old nor its new bytes"
    fi
  done
  [ "$new_count" -gt 0 ] && [ "$new_count" -lt ${#files[@]} ] && mixed_states=$((mixed_states + 1))
  others "$work/run" | cmp -s - "$work/others.txt" ||
    fail "round $round: a file other than the parameter files changed or went"
  while IFS= read -r left; do
    case "$left" in
      ./.AddAnims-Stale1.tmp) ;;
      *) leftovers[$left]=1 ;;
    esac
    dir=$(dirname "$left")
    [ "$dir" = . ] || [ "$dir" = ./anims ] || fail "round $round: temporary file $left is beside no parameter file"
  done < <(cd "$work/run" && find . -type f | grep -E "$temp_pattern" || true)

  if ((round % 10 == 0)); then
    # A run over the crashed tree, stale temporary files and all, gives the new files.
    idle_expected=$work/new/$idle
    cmp -s "$work/run/$idle" "$work/new/$idle" && idle_expected=$work/new2/$idle
    (cd "$work/run" && "$exe" >/dev/null) || fail "round $round: the run after a crash failed"
    for f in "${files[@]::8}"; do
      cmp -s "$work/run/$f" "$work/new/$f" || fail "round $round: the run after a crash left $f wrong"
    done
    cmp -s "$work/run/$idle" "$idle_expected" || fail "round $round: the run after a crash left $idle wrong"
    reruns=$((reruns + 1))
    # Start again from the old files; temporary files of earlier crashes stay, as they would.
    for f in "${files[@]}"; do cp -p "$work/old/$f" "$work/run/$f"; done
  elif [ "$new_count" -gt 0 ]; then
    for f in "${files[@]}"; do cp -p "$work/old/$f" "$work/run/$f"; done
  fi
  if ((round % 50 == 0)); then
    # Keep the disk use bounded: only files of the tool's pattern ever go.
    (cd "$work/run" && find . -type f -name '.AddAnims-??????.tmp' ! -name '.AddAnims-Stale1.tmp' \
      -delete)
  fi
done

[ "$kills" -ge "$kills_wanted" ] || fail "only $kills kills in $((round - 1)) rounds"
echo "crash test: $kills kills survived ($finished runs finished first, $mixed_states kills" \
  "between two files, ${#leftovers[@]} temporary files left by kills, $reruns runs after a crash)," \
  "delays 0 to $run_ms ms, every other one from $writes_ms ms on"
