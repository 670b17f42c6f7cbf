#include "animparams/messages.h"

#include <string>

namespace animparams {
namespace {

// Appends the message in one piece, so that each one reaches its output in a single write.
void AppendFormatted(std::string* message, std::string_view format, std::string_view first,
                     std::string_view second) {
  const std::string_view texts[2] = {first, second};
  message->reserve(message->size() + format.size() + first.size() + second.size());
  for (int next = 0; next < 2; ++next) {
    const size_t at = format.find("%s");
    if (at == std::string_view::npos) break;
    message->append(format.substr(0, at));
    message->append(texts[next]);
    format.remove_prefix(at + 2);
  }
  message->append(format);
}

std::string Format(std::string_view format, std::string_view first, std::string_view second) {
  std::string message;
  AppendFormatted(&message, format, first, second);
  return message;
}

// What a quiet run leaves out: the frame of the run, its notices, and what tells that nothing
// is wrong. Known by their address.
bool IsNotice(const char* format) {
  for (const char* notice : {kAddingStandardAnims, kBetweenRuns, kAddingIdleAnims, kEnd, kAnimAdded,
                             kFileMissing, kWouldOnlyReorder, kPrunedOrphan, kDryRunDone}) {
    if (format == notice) return true;
  }
  return false;
}

// The lines that are the tool's own: the reports of a dry run and of --prune, and the refusal of
// a file that changed under the run.
bool IsOwnLine(const char* format) {
  for (const char* own : {kWouldChange, kWouldOnlyReorder, kDryRunDone, kOrphanBlock,
                          kCannotLookForOrphans, kKeptOrphan, kKeptEmptyOrphan, kKeptPartOrphan,
                          kKeptReorderedOrphan, kPrunedOrphan, kFileChanged}) {
    if (format == own) return true;
  }
  return false;
}

}  // namespace

void Console::Say(std::string_view format, std::string_view first, std::string_view second) {
  if (held != nullptr) {
    Hold(false, format, first, second);
    return;
  }
  if (quiet && IsNotice(format.data())) return;
  SayMade(format.data(), Format(format, first, second));
}

void Console::SayMade(const char* format, std::string_view message) {
  if (quiet && IsNotice(format)) return;
  if (message.empty()) return;
  if (quiet || IsOwnLine(format)) StartLine(*out);
  out->Write(message);
  atLineStart = message.back() == '\n';
}

void Console::SayError(std::string_view format, std::string_view first, std::string_view second) {
  if (held != nullptr) {
    Hold(true, format, first, second);
    return;
  }
  SayErrorMade(Format(format, first, second));
}

void Console::SayErrorMade(std::string_view message) {
  out->Flush();
  const bool shared = onePlace || out == err;
  if (shared) StartLine(*err);
  err->Write(message);
  // Every message of standard error ends its line.
  if (shared) atLineStart = true;
}

void Console::Hold(bool error, std::string_view format, std::string_view first,
                   std::string_view second) {
  AppendFormatted(&held->text, format, first, second);
  held->said.push_back({format.data(), held->text.size(), error});
}

void Console::SayHeld(const HeldMessages& messages) {
  const std::string_view text = messages.text;
  size_t begin = 0;
  for (const HeldMessages::Said& said : messages.said) {
    const std::string_view message = text.substr(begin, said.end - begin);
    begin = said.end;
    if (said.error) {
      SayErrorMade(message);
    } else {
      SayMade(said.format, message);
    }
  }
}

void Console::EndLine() {
  if (quiet) StartLine(*out);
}

void Console::StartLine(platform::Output& to) {
  if (atLineStart) return;
  to.Write("\n");
  atLineStart = true;
}

}  // namespace animparams
