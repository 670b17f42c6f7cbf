# Builds a game tree for the reliability scripts: make_tree DIR BLOCKS ANIMS gives nine parameter
# files of BLOCKS blocks each (hand edits, comments, capitals), ANIMS new animation files per
# anim type, and an AddAnims.cfg that moves the idle file into anims/.

# The tree's nine parameter files in type order, as paths and as the tool names them.
files=(a_Anims.ini b_Anims.ini c_Anims.ini d_Anims.ini as_Anims.ini bs_Anims.ini cs_Anims.ini
       ds_Anims.ini anims/IdlAnims.ini)
held=('.\a_Anims.ini' '.\b_Anims.ini' '.\c_Anims.ini' '.\d_Anims.ini' '.\as_Anims.ini'
      '.\bs_Anims.ini' '.\cs_Anims.ini' '.\ds_Anims.ini' '.\anims\IdlAnims.ini')

make_tree() {
  local dir=$1 blocks=$2 anims=$3
  local -a dirs=(no_sym/a_80 no_sym/b_50 no_sym/c_lie no_sym/d_stand
                 symmetry/a_80 symmetry/b_50 symmetry/c_lie symmetry/d_stand sub_anim)
  mkdir -p "$dir/anims"
  printf '[IdlAnims.ini file]\r\n.\\anims\\IdlAnims.ini\r\n' >"$dir/AddAnims.cfg"
  local t
  for t in 0 1 2 3 4 5 6 7 8; do
    local src="$dir/actors/${dirs[t]}" prefix
    prefix=$(basename "${dirs[t]}")
    [ "$t" = 8 ] && prefix=k
    mkdir -p "$src"
    # Existing blocks, and new files: every other one also named in the parameter file.
    awk -v n="$blocks" -v p="$prefix" -v t="$t" 'BEGIN {
      printf "//parameters of type %d, edited by hand\r\n\r\n", t + 1
      for (i = 0; i < n; i++) {
        if (t == 8) id = sprintf("%s%d_Wave%d", p, i % 7, i); else id = sprintf("%s_Old%06d", p, i)
        printf "[%s]\r\n//new anim\r\nSpeed=%d\r\nnote=%s\r\n\r\n", id, i, sprintf("%080d", i)
        if (i % 97 == 0) printf "//a comment between blocks %d\r\n", i
      }
    }' >"$dir/${files[t]}"
    (cd "$src" && awk -v n="$anims" -v p="$prefix" -v t="$t" 'BEGIN {
      for (i = 0; i < n; i++) {
        if (t == 8) printf "%s%d_New%d.anm\n", p, i % 5, i; else printf "%s_new%06d.anm\n", p, i
      }
    }' | xargs touch)
  done
}
