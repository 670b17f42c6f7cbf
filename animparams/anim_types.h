// The nine anim types: where each one's anims come from, which file holds their blocks, how the
// configuration file names that file, and how the blocks are ordered. Every layer above reads
// these facts here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace animparams {

enum AnimType : int32_t { A = 1, B, C, D, AS, BS, CS, DS, Idl };

// How a set orders its blocks: by suffix for the standard types, by idle key for the idle type.
enum class Ordering { kSuffix, kIdle };

struct AnimTypeInfo {
  AnimType type;
  // The wildcard pattern of the type's source directory, with "\\" separators.
  const char* sourcePattern;
  // The parameter file when no configuration file names another.
  const char* defaultFileName;
  // The section header line of the configuration file that names the parameter file, with its
  // line feed.
  const char* configHeader;
  // New blocks get "symmetric=true", and the scan leaves out names that end in "s".
  bool symmetric;
  Ordering ordering;
};

inline constexpr int kSlotCount = 9;

// One row per type, type 1 first: row type - 1 is also the type's file slot.
inline constexpr std::array<AnimTypeInfo, kSlotCount> kAnimTypes = {{
    {A, ".\\actors\\no_sym\\a_80\\*.anm", ".\\a_Anims.ini", "[a_Anims.ini file]\n", false,
     Ordering::kSuffix},
    {B, ".\\actors\\no_sym\\b_50\\*.anm", ".\\b_Anims.ini", "[b_Anims.ini file]\n", false,
     Ordering::kSuffix},
    {C, ".\\actors\\no_sym\\c_lie\\*.anm", ".\\c_Anims.ini", "[c_Anims.ini file]\n", false,
     Ordering::kSuffix},
    {D, ".\\actors\\no_sym\\d_stand\\*.anm", ".\\d_Anims.ini", "[d_Anims.ini file]\n", false,
     Ordering::kSuffix},
    {AS, ".\\actors\\symmetry\\a_80\\*.anm", ".\\as_Anims.ini", "[as_Anims.ini file]\n", true,
     Ordering::kSuffix},
    {BS, ".\\actors\\symmetry\\b_50\\*.anm", ".\\bs_Anims.ini", "[bs_Anims.ini file]\n", true,
     Ordering::kSuffix},
    {CS, ".\\actors\\symmetry\\c_lie\\*.anm", ".\\cs_Anims.ini", "[cs_Anims.ini file]\n", true,
     Ordering::kSuffix},
    {DS, ".\\actors\\symmetry\\d_stand\\*.anm", ".\\ds_Anims.ini", "[ds_Anims.ini file]\n", true,
     Ordering::kSuffix},
    {Idl, ".\\actors\\sub_anim\\*.anm", ".\\IdlAnims.ini", "[IdlAnims.ini file]\n", false,
     Ordering::kIdle},
}};

// The file slot of a type: type - 1, or slot 0 for a type outside 1 to 9, which Init accepts.
constexpr int SlotOf(int32_t type) { return type >= 1 && type <= kSlotCount ? type - 1 : 0; }

// The row of a type. A type outside 1 to 9 gets the row of slot 0: suffix ordering, no
// "symmetric=true".
constexpr const AnimTypeInfo& TypeInfo(int32_t type) {
  return kAnimTypes[static_cast<size_t>(SlotOf(type))];
}

constexpr bool IsSymmetric(int32_t type) { return TypeInfo(type).symmetric; }
constexpr bool IsIdle(int32_t type) { return TypeInfo(type).ordering == Ordering::kIdle; }

namespace anim_types_checks {
constexpr bool RowsInTypeOrder() {
  for (size_t row = 0; row < kAnimTypes.size(); ++row) {
    if (kAnimTypes[row].type != static_cast<int32_t>(row + 1)) return false;
  }
  return true;
}
static_assert(RowsInTypeOrder(), "the row of a type is type - 1");
// The types outside 1 to 9 rely on it.
static_assert(!kAnimTypes[0].symmetric && kAnimTypes[0].ordering == Ordering::kSuffix,
              "slot 0 is a plain suffix-ordered type");
}  // namespace anim_types_checks

}  // namespace animparams
