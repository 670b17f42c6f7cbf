#!/usr/bin/env bash
# The uninstall removes what `cmake --install` put in a prefix and nothing else there. The
# install goes to a scratch prefix and writes its own manifest (install_manifest_Unspecified.txt),
# so the build's install_manifest.txt of a real install stays as it is.
#   tests/uninstall_test.sh <build directory> <source directory>
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
mkdir -p "$prefix/bin" "$prefix/share/doc"
echo mine >"$prefix/bin/other-tool"
echo mine >"$prefix/share/doc/README"


cmake --install "$build" --prefix "$prefix" --component Unspecified >/dev/null
manifest=$build/install_manifest_Unspecified.txt
test -x "$prefix/bin/AddAnims"
test -f "$prefix/share/bash-completion/completions/AddAnims"
test "$(wc -l <"$manifest")" -ge 5
cmake -DMANIFEST="$manifest" -P "$source/cmake/remove_installed.cmake" >/dev/null
rm -f "$manifest"

# Only directories that other packages share may stay behind, empty.
left=$(cd "$prefix" && find . -type f -o -type l | sort)
if [ "$left" != $'./bin/other-tool\n./share/doc/README' ]; then
  printf 'left after the uninstall:\n%s\n' "$left" >&2
  exit 1
fi
if [ -e "$prefix/share/doc/addanims" ]; then
  echo "the uninstall left share/doc/addanims" >&2
  exit 1
fi
