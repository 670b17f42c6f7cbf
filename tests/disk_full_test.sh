#!/usr/bin/env bash
# Disk full: runs the real binary under a file-size limit (prlimit --fsize, SIGXFSZ ignored) at many
# offsets. Every parameter file that does not fit fails its Write: the run prints
# "Error during writing file <name>!!!\nCheck out file please." for it at the place of that Write,
# goes on, and ends with -1 (255) when any write failed; that file keeps its old bytes, the files that
# fit get their new bytes, and no temporary file stays behind. Where a small tmpfs can be mounted
# (root with the right to mount), the same holds on a really full disk at many amounts of space.
#
# Usage: tests/disk_full_test.sh AddAnims
set -Eeuo pipefail
# A command that fails without a message of its own still says where the script stopped.
trap 'echo "disk_full_test.sh: line $LINENO: \"$BASH_COMMAND\" failed with status $?" >&2' ERR
exe=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/reliability_tree.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/addanims-diskfull-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Small files of different sizes, and one that takes several writes of a pipe's size.
make_tree "$work/old" 20 4
make_tree "$work/big" 1500 1
cp "$work/big/b_Anims.ini" "$work/old/b_Anims.ini"
rm -f "$work/old/c_Anims.ini"  # a file that the run creates
rm -rf "$work/big"

cp -a "$work/old" "$work/new"
(cd "$work/new" && "$exe" >"$work/full.out") || fail "the run without a limit failed"
full=$(cat "$work/full.out"; printf x)
full=${full%x}
idle_head=$'\n\nAdding idle anims\n'
end=$'\nEnd.\n'
[[ "$full" == *"$idle_head"*"$end" ]] || fail "the run without a limit printed no full frame"
before_idle=${full%%"$idle_head"*}
idle_part=${full#*"$idle_head"}
idle_part=${idle_part%"$end"}

sizes=()
for f in "${files[@]}"; do sizes+=("$(stat -c %s "$work/new/$f")"); done
others() { (cd "$1" && find . -type f ! -name '*.ini' -printf '%p %s %T@\n' | sort); }
others "$work/old" >"$work/others.txt"

# Offsets: nothing at all, a few bytes, every file's size and its neighbours, and random ones.
offsets=(0 1 2 13 512 4095 4096 65535 65536 65537)
max=0
for s in "${sizes[@]}"; do
  offsets+=($((s - 1)) "$s" $((s + 1)) $((s / 2)))
  ((s > max)) && max=$s
done
for _ in $(seq 12); do offsets+=($(((RANDOM * 32768 + RANDOM) % (max + 2)))); done
mapfile -t offsets < <(printf '%s\n' "${offsets[@]}" | sort -n -u)

# Checks a run in $1 whose output is in $2: every parameter file holds its new bytes, or its old
# bytes (absent when it was) and its writing error is printed at the place of its Write. Sets
# failed to the indexes of the files that failed.
failed=()
check_run() {
  local dir=$1 out=$2 label=$3 standard_errors='' idle_error='' i f message
  failed=()
  for i in "${!files[@]}"; do
    f=${files[i]}
    cmp -s "$dir/$f" "$work/new/$f" && continue
    if [ -e "$work/old/$f" ]; then
      cmp -s "$dir/$f" "$work/old/$f" || fail "$label: $f is neither its old nor its new bytes"
    else
      [ ! -e "$dir/$f" ] || fail "$label: $f was created in part"
    fi
    failed+=("$i")
    message="Error during writing file <${held[i]}>!!!"$'\n'"Check out file please."
    if ((i < 8)); then standard_errors+=$message; else idle_error=$message; fi
  done
  printf '%s' "$before_idle$standard_errors$idle_head$idle_part$idle_error$end" >"$work/expected.out"
  cmp -s "$out" "$work/expected.out" ||
    fail "$label: the output differs: $(diff "$work/expected.out" "$out" | head -5)"
  local left
  left=$(cd "$dir" && find . -name '.AddAnims-*.tmp')
  [ -z "$left" ] || fail "$label: temporary files stayed: $left"
  others "$dir" | cmp -s - "$work/others.txt" || fail "$label: another file changed"
}

# A run goes on past a failed write, and then ends with -1 (255).
expected_status() { if [ ${#failed[@]} -gt 0 ]; then echo 255; else echo 0; fi; }

failed_writes=0
for limit in "${offsets[@]}"; do
  rm -rf "$work/run"
  cp -a "$work/old" "$work/run"
  # Standard output goes through a pipe, which the size limit does not bound; under pipefail the
  # pipe's status is the run's.
  status=0
  (cd "$work/run" && bash -c 'trap "" XFSZ; exec prlimit --fsize="$1" "$2"' _ "$limit" "$exe") |
    cat >"$work/limited.out" || status=$?
  check_run "$work/run" "$work/limited.out" "limit $limit"
  [ "$status" = "$(expected_status)" ] || fail "limit $limit: the run ended with status $status"
  expected_failed=()
  for i in "${!files[@]}"; do ((sizes[i] > limit)) && expected_failed+=("$i"); done
  [ "${failed[*]}" = "${expected_failed[*]}" ] ||
    fail "limit $limit: files ${failed[*]} failed, not ${expected_failed[*]}"
  failed_writes=$((failed_writes + ${#failed[@]}))
done
echo "disk-full test: ${#offsets[@]} file-size limits from 0 to $max bytes, $failed_writes failed" \
  "writes reported, every failed file intact"

# A really full disk, where the machine lets us mount a small tmpfs: the tree on it and a filler
# file that leaves a given amount free.
mnt=$work/mnt
mkdir "$mnt"
if [ "$(id -u)" != 0 ] || ! mount -t tmpfs -o size=2m tmpfs "$mnt" 2>/dev/null; then
  echo "disk-full test: no tmpfs can be mounted here; the full-disk runs are skipped"
  exit 0
fi
trap 'umount "$mnt"; rm -rf "$work"' EXIT
failed_writes=0 runs=0
for free_kb in 0 2 4 6 8 12 16 24 32 48 64 96 128 160 176 192 208 224 256 512; do
  find "$mnt" -mindepth 1 -delete
  cp -a "$work/old" "$mnt/run"
  dd if=/dev/zero of="$mnt/filler" bs=4k 2>/dev/null || true
  truncate -s "-${free_kb}K" "$mnt/filler"
  status=0
  (cd "$mnt/run" && "$exe") >"$work/full-disk.out" || status=$?
  check_run "$mnt/run" "$work/full-disk.out" "$free_kb KB free"
  [ "$status" = "$(expected_status)" ] || fail "$free_kb KB free: the run ended with status $status"
  failed_writes=$((failed_writes + ${#failed[@]}))
  runs=$((runs + 1))
done
echo "disk-full test: $runs runs on a full tmpfs (0 to 512 KB free), $failed_writes failed writes" \
  "reported, every failed file intact"
