// What the fuzz harnesses share: a private working directory, the written text of one input,
// and a plain model of the parameter-file format to hold the real reader and writer against.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "animparams/anim_params_file.h"
#include "platform/file_system.h"

namespace fuzzing {

// The working directory while one input runs: a temporary directory of the process's own, made
// on first use. The previous one comes back at the end, so libFuzzer's relative paths still work.
class PrivateWorkDir {
 public:
  PrivateWorkDir();
  ~PrivateWorkDir();
  PrivateWorkDir(const PrivateWorkDir&) = delete;
  PrivateWorkDir& operator=(const PrivateWorkDir&) = delete;

 private:
  int previous;
};

// Writes bytes to the file name (relative to the working directory), replacing it.
void WriteFile(const std::string& name, std::string_view bytes);
void RemoveFile(const std::string& name);

// The text that the set's Write left in its file on disk; the file must hold it in text mode,
// as Render gives it.
std::string WrittenText(platform::FileSystem& disk, const animparams::AnimParamsFile& set);

// Ends the process with a message when a property does not hold, so libFuzzer keeps the input.
void Check(bool holds, const char* property);

std::string Folded(std::string_view text);  // A to Z taken as a to z

// The byte-order mark that a file's bytes start with, as the readers take it: a UTF-8 one is no
// part of the first line, a UTF-16 or UTF-32 one makes the file unreadable.
enum class Mark { kNone, kUtf8, kWide };
Mark MarkOf(std::string_view bytes);
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// True when a line of the decoded text (its mark set aside) is one of git's conflict markers:
// "<<<<<<< " or ">>>>>>> " at its start, or "=======" alone. Such a file is not read.
bool HasConflictMarker(std::string_view text);

// The anim type an input's first byte selects: '1' to '9' give 1 to 9, every byte gives one.
int TypeOf(unsigned char first);

struct Block {
  std::string id;
  std::string lines;  // as the file gives them: lower-cased, the last may lack its line feed
};

// A parameter file as the reader's rules see it: its comment lines and its blocks, in file order.
struct ReadModel {
  std::vector<std::string> comments;
  std::vector<Block> blocks;
};
ReadModel ModelRead(std::string_view text);

// The blocks of the model that the set keeps: the first of each id ignoring case.
std::vector<Block> FirstOfEachId(const std::vector<Block>& blocks);

// A text as Write lays it out: comment lines, one empty line, then "[id]\n", lines, "\n" per
// block. False when the text does not have that form.
bool ParseWritten(std::string_view text, ReadModel* written);

// A line as Write writes it: with its line feed.
std::string Terminated(std::string_view line);

// Checks a written text against the comments and blocks it must hold (each once, in any order)
// and that its blocks follow the set's order. Ids are compared ignoring case for the idle set,
// which may lower-case them.
void CheckWritten(std::string_view written, int type, const std::vector<std::string>& comments,
                  const std::vector<Block>& blocks);

}  // namespace fuzzing
