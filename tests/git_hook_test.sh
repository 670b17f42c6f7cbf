#!/usr/bin/env bash
# The git hook of contrib/pre-commit in a game's repository: a commit whose parameter files are
# in step goes through, one that adds an .anm without running the tool is refused and leaves the
# files as they were, and goes through once the tool has run. Then the README's CI step on the
# same repository. Skipped (status 77) without git.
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
