#!/usr/bin/env bash
# Disk full: runs the real binary under a file-size limit (prlimit --fsize, SIGXFSZ ignored) at many
# offsets. Every parameter file that does not fit fails its Write: the run prints
# "Error during writing file <name>!!!\nCheck out file please." for it at the place of that Write,
# goes on, and ends with the status of a full run; that file keeps its old bytes, the files that
# fit get their new bytes, and no temporary file stays behind.
#
# Usage: tests/disk_full_test.sh AddAnims
set -euo pipefail
exe=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/reliability_tree.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/addanims-diskfull-XXXXXX")
trap 'rm -rf "$work"' EXIT
files=(a_Anims.ini b_Anims.ini c_Anims.ini d_Anims.ini as_Anims.ini bs_Anims.ini cs_Anims.ini
       ds_Anims.ini anims/IdlAnims.ini)
held=('.\a_Anims.ini' '.\b_Anims.ini' '.\c_Anims.ini' '.\d_Anims.ini' '.\as_Anims.ini'
      '.\bs_Anims.ini' '.\cs_Anims.ini' '.\ds_Anims.ini' '.\anims\IdlAnims.ini')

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

failed_writes=0
for limit in "${offsets[@]}"; do
  rm -rf "$work/run"
  cp -a "$work/old" "$work/run"
  set +e
  (cd "$work/run" && bash -c 'trap "" XFSZ; exec prlimit --fsize="$1" "$2"' _ "$limit" "$exe") |
    cat >"$work/limited.out"
  status=${PIPESTATUS[0]}
  set -e
  [ "$status" = 0 ] || fail "limit $limit: the run ended with status $status"

  standard_errors='' idle_error=''
  for i in "${!files[@]}"; do
    f=${files[i]}
    if ((sizes[i] > limit)); then
      message="Error during writing file <${held[i]}>!!!"$'\n'"Check out file please."
      if ((i < 8)); then standard_errors+=$message; else idle_error=$message; fi
      failed_writes=$((failed_writes + 1))
      if [ -e "$work/old/$f" ]; then
        cmp -s "$work/run/$f" "$work/old/$f" || fail "limit $limit: $f is not intact"
      else
        [ ! -e "$work/run/$f" ] || fail "limit $limit: $f was created in part"
      fi
    else
      cmp -s "$work/run/$f" "$work/new/$f" || fail "limit $limit: $f fits but was not written"
    fi
  done
  printf '%s' "$before_idle$standard_errors$idle_head$idle_part$idle_error$end" >"$work/expected.out"
  cmp -s "$work/limited.out" "$work/expected.out" ||
    fail "limit $limit: the output differs: $(diff "$work/expected.out" "$work/limited.out" | head -5)"
  left=$(cd "$work/run" && find . -name '.AddAnims-*.tmp')
  [ -z "$left" ] || fail "limit $limit: temporary files stayed: $left"
  others "$work/run" | cmp -s - "$work/others.txt" || fail "limit $limit: another file changed"
done
echo "disk-full test: ${#offsets[@]} offsets from 0 to $max bytes, $failed_writes failed writes" \
  "reported, every failed file intact"
