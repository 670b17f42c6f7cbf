/*
 * Supports a checkout from both ends: CheckedOutDisk collects the read-only paths that a run's
 * checks meet, and RunCheckout runs the command on a list of files. SplitCommand turns the command
 * into arguments first and the files are appended after it, so a blank or quote in a path is not
 * taken for syntax.
 */
#include "driver/checkout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/process.h"

namespace driver {

bool SplitCommand(std::string_view command, std::vector<std::string>* words) {
  words->clear();
  std::string word;
  // Tells an empty quoted word from no word at all: '' sets it while word stays empty, so that the
  // empty argument is still pushed.
  bool inWord = false;
  for (size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words->push_back(word);
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    if (c == '\'') {
      const size_t end = command.find('\'', i + 1);
      if (end == std::string_view::npos) return false;
      word.append(command.substr(i + 1, end - i - 1));
      // Leaves i on the closing quote, which the loop's ++i then passes. The word stays open, so
      // 'a'b gives ab.
      i = end;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i >= command.size()) return false;
        const char d = command[i];
        if (d == '"') break;
        // Before other characters the backslash itself is kept: "C:\tools" stays as it is, since t
        // is not in this set.
        if (d == '\\' && i + 1 < command.size() &&
            std::string_view("\"\\$`\n").find(command[i + 1]) != std::string_view::npos) {
          if (command[++i] != '\n') word += command[i];
          continue;
        }
        word += d;
      }
    } else if (c == '\\') {
      if (++i >= command.size()) return false;
      // A backslash before a line feed joins the lines.
      if (command[i] != '\n') word += command[i];
    } else {
      word += c;
    }
  }
  if (inWord) words->push_back(word);
  return true;
}

platform::WriteResult CheckedOutDisk::CheckWritable(const std::string& path) {
  if (!disk.IsReadOnly(path)) return disk.CheckWritable(path);
  // A path may be checked more than once in a run but must reach the command only once.
  if (std::find(readOnly.begin(), readOnly.end(), path) == readOnly.end()) readOnly.push_back(path);
  return platform::WriteStatus::kOk;
}

bool RunCheckout(const std::string& command, const std::vector<std::string>& files,
                 const std::string& directory, animparams::Console& console) {
  std::vector<std::string> args;
  if (!SplitCommand(command, &args)) {
    console.SayError(animparams::kCheckoutFailed, animparams::kUnclosedQuote, command);
    return false;
  }
  args.insert(args.end(), files.begin(), files.end());
  // Whatever the command prints comes after what the run has said so far.
  console.Flush();
  const platform::ProcessOutcome outcome = platform::RunProgram(args, directory);
  if (!outcome.started) {
    console.SayError(animparams::kCheckoutFailed, outcome.reason, command);
    return false;
  }
  // The exit code counts only for a program that exited by itself; one ended by a signal fails
  // whatever the code holds.
  if (outcome.exited && outcome.exitCode == 0) return true;
  const std::string reason = outcome.exited
                                 ? animparams::kExitStatusWord + std::to_string(outcome.exitCode)
                                 : animparams::kSignalWord + std::to_string(outcome.signal);
  console.SayError(animparams::kCheckoutFailed, reason, command);
  return false;
}

}  // namespace driver
