// The nine anim types: where each one's anims come from, which file holds their blocks, how the
// configuration file names that file, and how the blocks are ordered. Every layer above reads
// these facts here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace animparams {

enum AnimType : int32_t { A = 1, B, C, D, AS, BS, CS, DS, Idl };

// How a set orders its blocks: by suffix for the standard types, by idle key for the idle type.
enum class Ordering { kSuffix, kIdle };

// The names of a source directory that are anims: the same for every type.
inline constexpr char kSourceMask[] = "*.anm";

struct AnimTypeInfo {
  AnimType type;
  // The type's source directory from the working directory on, with "\\" separators; its anims
  // are the entries that match kSourceMask.
  const char* sourceDirectory;
  // The parameter file when no configuration file names another.
  const char* defaultFileName;
  // The section header line of the configuration file that names the parameter file, with its
  // line feed.
  const char* configHeader;
  // New blocks get "symmetric=true", and the scan leaves out names that end in "s".
  bool symmetric;
  Ordering ordering;
};

// The types, one file slot each; the standard ones are all but the idle type, which comes last.
inline constexpr int kSlotCount = 9;
inline constexpr int kStandardTypeCount = kSlotCount - 1;

// One row per type, type 1 first: row type - 1 is also the type's file slot.
inline constexpr std::array<AnimTypeInfo, kSlotCount> kAnimTypes = {{
    {A, ".\\actors\\no_sym\\a_80", ".\\a_Anims.ini", "[a_Anims.ini file]\n", false,
     Ordering::kSuffix},
    {B, ".\\actors\\no_sym\\b_50", ".\\b_Anims.ini", "[b_Anims.ini file]\n", false,
     Ordering::kSuffix},
    {C, ".\\actors\\no_sym\\c_lie", ".\\c_Anims.ini", "[c_Anims.ini file]\n", false,
     Ordering::kSuffix},
    {D, ".\\actors\\no_sym\\d_stand", ".\\d_Anims.ini", "[d_Anims.ini file]\n", false,
     Ordering::kSuffix},
    {AS, ".\\actors\\symmetry\\a_80", ".\\as_Anims.ini", "[as_Anims.ini file]\n", true,
     Ordering::kSuffix},
    {BS, ".\\actors\\symmetry\\b_50", ".\\bs_Anims.ini", "[bs_Anims.ini file]\n", true,
     Ordering::kSuffix},
    {CS, ".\\actors\\symmetry\\c_lie", ".\\cs_Anims.ini", "[cs_Anims.ini file]\n", true,
     Ordering::kSuffix},
    {DS, ".\\actors\\symmetry\\d_stand", ".\\ds_Anims.ini", "[ds_Anims.ini file]\n", true,
     Ordering::kSuffix},
    {Idl, ".\\actors\\sub_anim", ".\\IdlAnims.ini", "[IdlAnims.ini file]\n", false,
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

// The wildcard pattern that lists a type's anims: its source directory, "\\", kSourceMask.
inline std::string SourcePattern(const AnimTypeInfo& row) {
  return std::string(row.sourceDirectory) + "\\" + kSourceMask;
}

// A source directory below the working directory, without the leading ".\\":
// "actors\\no_sym\\a_80".
constexpr std::string_view SourceBelowWork(const AnimTypeInfo& row) {
  return std::string_view(row.sourceDirectory).substr(2);
}

namespace anim_types_checks {
constexpr bool RowsInTypeOrder() {
  for (size_t row = 0; row < kAnimTypes.size(); ++row) {
    if (kAnimTypes[row].type != static_cast<int32_t>(row + 1)) return false;
  }
  return true;
}
static_assert(RowsInTypeOrder(), "the row of a type is type - 1");
constexpr bool OnlyTheLastIsIdle() {
  for (size_t row = 0; row < kAnimTypes.size(); ++row) {
    if ((kAnimTypes[row].ordering == Ordering::kIdle) != (row + 1 == kAnimTypes.size()))
      return false;
  }
  return true;
}
static_assert(OnlyTheLastIsIdle(), "the standard types are the first kStandardTypeCount");
constexpr bool FromTheWorkingDirectory() {
  for (const AnimTypeInfo& row : kAnimTypes) {
    const std::string_view directory = row.sourceDirectory;
    if (directory.size() < 3 || directory.substr(0, 2) != ".\\" || directory.back() == '\\')
      return false;
  }
  return true;
}
static_assert(FromTheWorkingDirectory(), "every source directory begins with \".\\\\\"");
// The types outside 1 to 9 rely on it.
static_assert(!kAnimTypes[0].symmetric && kAnimTypes[0].ordering == Ordering::kSuffix,
              "slot 0 is a plain suffix-ordered type");
}  // namespace anim_types_checks

}  // namespace animparams
