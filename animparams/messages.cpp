#include "animparams/messages.h"

namespace animparams {
namespace {

// The message in one piece, so that each one reaches its output in a single write.
std::string Format(std::string_view format, std::string_view first, std::string_view second) {
  const std::string_view texts[2] = {first, second};
  std::string message;
  message.reserve(format.size() + first.size() + second.size());
  for (int next = 0; next < 2; ++next) {
    const size_t at = format.find("%s");
    if (at == std::string_view::npos) break;
    message.append(format.substr(0, at));
    message.append(texts[next]);
    format.remove_prefix(at + 2);
  }
  message.append(format);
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

}  // namespace

void Console::Say(std::string_view format, std::string_view first, std::string_view second) {
  if (quiet && IsNotice(format.data())) return;
  out.Write(Format(format, first, second));
}

void Console::SayError(std::string_view format, std::string_view first, std::string_view second) {
  out.Flush();
  err.Write(Format(format, first, second));
}

}  // namespace animparams
