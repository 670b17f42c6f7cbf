#!/usr/bin/env bash
# The uninstall removes what `cmake --install` put in a prefix and nothing else there: in two
# prefixes installed from one build, the folders those installs made go, the ones that were there
# stay. The installs go to scratch prefixes and write their own manifest
# (install_manifest_Unspecified.txt), so the build's install_manifest.txt of a real install
# stays as it is; each removes only its own prefix's record.
#   tests/uninstall_test.sh <build directory> <source directory>
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
scratch=$(mktemp -d)
# One prefix with folders of its own already, one that the install makes whole.
shared=$scratch/shared
fresh=$scratch/fresh/usr
record() { printf '%s/installed/%s.txt' "$build" "$(printf %s "$1" | md5sum | cut -d' ' -f1)"; }
# A failing run leaves no record behind for the uninstall target of a real install.
trap 'rm -rf "$scratch" "$(record "$shared")" "$(record "$fresh")"' EXIT
mkdir -p "$shared/bin" "$shared/share/doc" "$shared/share/man"
echo mine >"$shared/bin/other-tool"
echo mine >"$shared/share/doc/README"


for prefix in "$shared" "$fresh"; do
  cmake --install "$build" --prefix "$prefix" --component Unspecified >/dev/null
  test -x "$prefix/bin/AddAnims"
  test -f "$prefix/share/bash-completion/completions/AddAnims"
  test "$(grep -c '^file ' "$(record "$prefix")")" -ge 5
done
# Installed again into the same prefix, the record still knows which folders it made.
cmake --install "$build" --prefix "$fresh" --component Unspecified >/dev/null
rm -f "$build/install_manifest_Unspecified.txt"
grep -qx "dir $fresh/bin" "$(record "$fresh")"
if grep -q "^dir $shared/bin\$" "$(record "$shared")"; then
  echo "the record claims a folder that was there before the install" >&2
  exit 1
fi

for prefix in "$shared" "$fresh"; do
  cmake -DRECORD="$(record "$prefix")" -P "$source/cmake/remove_installed.cmake" >/dev/null
  if [ -e "$(record "$prefix")" ]; then
    echo "the uninstall of $prefix left its record" >&2
    exit 1
  fi
done

# What was there before stays, empty folders too; what the installs made is gone.
left=$(cd "$shared" && find . | sort)
if [ "$left" != $'.\n./bin\n./bin/other-tool\n./share\n./share/doc\n./share/doc/README\n./share/man' ]; then
  printf 'left in the prefix with folders of its own:\n%s\n' "$left" >&2
  exit 1
fi
left=$(cd "$scratch" && find . | sort)
if [ "$left" != $'.\n./shared\n./shared/bin\n./shared/bin/other-tool\n./shared/share\n./shared/share/doc\n./shared/share/doc/README\n./shared/share/man' ]; then
  printf 'left after the uninstall of a prefix it made:\n%s\n' "$left" >&2
  exit 1
fi
