// Every text the tool prints, once. "%s" stands for the one text that Say puts in its place.
#pragma once

#include <string_view>

namespace animparams {

inline constexpr char kAddingStandardAnims[] = "Adding standard anims\n";
inline constexpr char kBetweenRuns[] = "\n\n";
inline constexpr char kAddingIdleAnims[] = "Adding idle anims\n";
inline constexpr char kEnd[] = "\nEnd.\n";
inline constexpr char kInitError[] = "Error during initialization\n";
inline constexpr char kUnusableName[] = "Skipping file with unusable name in <%s>\n";

inline constexpr char kInvalidType[] = "Please use a valid anim type\n";
inline constexpr char kNotInitialized[] = "Not well initialized!\n";
inline constexpr char kAnimAdded[] = "AnimId <%s> \tadded.\n";

inline constexpr char kFileMissing[] =
    "AnimParams file does not exist!!! <%s>\nCreating a new one.\n";
inline constexpr char kFileUnreadable[] = "AnimParams file can not be read!!! <%s>\n";
inline constexpr char kCannotOpen[] = "Error during opening file <%s>!!!\nCheck out file please.";
inline constexpr char kCannotWrite[] = "Error during writing file <%s>!!!\nCheck out file please.";

inline constexpr char kConfigUnreadable[] = "Configuration file can not be read!!! <%s>\n";
inline constexpr char kSharedFile[] = "Two anim types share the file <%s> in <%s>\n";

// The section header lines of the configuration file and their messages, by file slot.
inline constexpr const char* kConfigHeaders[9] = {
    "[a_Anims.ini file]\n",  "[b_Anims.ini file]\n",  "[c_Anims.ini file]\n",
    "[d_Anims.ini file]\n",  "[as_Anims.ini file]\n", "[bs_Anims.ini file]\n",
    "[cs_Anims.ini file]\n", "[ds_Anims.ini file]\n", "[IdlAnims.ini file]\n",
};
inline constexpr const char* kMissingValue[9] = {
    "Set a valid filename for [a_Anims.ini file] in <%s>\n",
    "Set a valid filename for [b_Anims.ini file] in <%s>\n",
    "Set a valid filename for [c_Anims.ini file] in <%s>\n",
    "Set a valid filename for [d_Anims.ini file] in <%s>\n",
    "Set a valid filename for [as_Anims.ini file] in <%s>\n",
    "Set a valid filename for [bs_Anims.ini file] in <%s>\n",
    "Set a valid filename for [cs_Anims.ini file] in <%s>\n",
    "Set a valid filename for [ds_Anims.ini file] in <%s>\n",
    "Set a valid filename for [IdlAnims.ini file] in <%s>\n",
};

// Prints format on standard output with each "%s" replaced, in turn, by the next text, byte for
// byte (a NUL byte in a text is printed too).
void Say(std::string_view format, std::string_view first = {}, std::string_view second = {});

}  // namespace animparams
