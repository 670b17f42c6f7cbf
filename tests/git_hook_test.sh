#!/usr/bin/env bash
# The git hook of contrib/pre-commit in a game's repository: a commit whose parameter files are
# in step goes through, one that adds an .anm without running the tool is refused and leaves the
# files as they were, and goes through once the tool has run. Then the README's CI step on the
# same repository. Then the commit is judged, not the working tree: a parameter file that the run
# changed but that was not staged is refused ("stage it"), the complete commit goes through, and
# a commit that touches no anim file goes through without a run. Skipped (status 77) without git.
#   tests/git_hook_test.sh <AddAnims> <source directory>
set -euo pipefail
tool=$(realpath "$1")
source=$(realpath "$2")
command -v git >/dev/null || { echo "git is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
ln -s "$tool" "$work/bin/AddAnims"
export PATH=$work/bin:$PATH GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
repo=$work/game
cp -r "$source/examples/game" "$repo"
cd "$repo"
git init -q
git config user.name tester
git config user.email tester@example.org
cp "$source/contrib/pre-commit" .git/hooks/pre-commit
AddAnims >/dev/null
git add -A
git commit -qm "in step" >/dev/null || { echo "the hook refused files in step" >&2; exit 1; }

touch actors/no_sym/a_80/a_80_crawl.anm
git add -A
before=$(git status --porcelain)
if git commit -qm "a new anim alone" 2>"$work/refusal"; then
  echo "the hook let a new .anm through without its block" >&2
  exit 1
fi
grep -q '^pre-commit: run AddAnims in ' "$work/refusal"
grep -q 'a_Anims.ini' "$work/refusal"
test "$before" = "$(git status --porcelain)"

# The README's CI step, before and after the run.
if AddAnims --check -C . >/dev/null; then
  echo "--check passed with a new .anm" >&2
  exit 1
fi
AddAnims >/dev/null
AddAnims --check -C . >/dev/null
git add -A
git commit -qm "the new anim with its block" >/dev/null

# A new .anm staged and the tool run, its parameter file left unstaged: the working tree passes
# --check, the commit would not.
touch actors/no_sym/b_50/b_50_hop.anm
git add actors/no_sym/b_50/b_50_hop.anm
AddAnims >/dev/null
if git commit -qm "the anim without its staged block" 2>"$work/refusal"; then
  echo "the hook let a commit through whose b_Anims.ini was not staged" >&2
  exit 1
fi
grep -q '^pre-commit: b_Anims.ini differs between the index and the working tree: stage it' \
  "$work/refusal"
git add b_Anims.ini
git commit -qm "the anim with its staged block" >/dev/null ||
  { echo "the hook refused a complete commit" >&2; exit 1; }

# A commit that touches no anim file runs no AddAnims.
rm "$work/bin/AddAnims"
printf '#!/bin/sh\necho "$@" >>"%s"\nexec "%s" "$@"\n' "$work/calls" "$tool" >"$work/bin/AddAnims"
chmod +x "$work/bin/AddAnims"
echo "notes" >notes.txt
git add notes.txt
git commit -qm "notes" >/dev/null || { echo "the hook refused a commit of no anim file" >&2; exit 1; }
test ! -e "$work/calls" || { echo "the hook ran AddAnims for a commit of no anim file" >&2; exit 1; }
