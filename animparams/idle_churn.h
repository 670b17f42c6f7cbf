// The idle ordering's own churn: a rewrite that only swaps blocks of equal idle key (i1_look and
// i01_look trade places on every run) or lowers the case of ids is no change that someone forgot.
#pragma once

#include <string_view>

namespace animparams {

// True when newBytes, an idle file as Write puts it on disk, and oldBytes, the file there now,
// differ only by the order of blocks inside runs of equal idle key and the ASCII case of the ids
// in their header lines. Equal bytes give true as well.
bool OnlyReordersOrLowersIds(std::string_view oldBytes, std::string_view newBytes);

}  // namespace animparams
