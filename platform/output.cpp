/*
 * Sends messages to the standard streams through WriteStandard, at once or gathered in a buffer,
 * with helpers for line ends and piece lengths.
 */
#include "platform/output.h"

namespace platform {

Output::~Output() = default;

void Output::Flush() {}

void AppendWithCarriageReturns(std::string_view bytes, std::string* text) {
  for (;;) {
    const size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos) break;
    text->append(bytes.substr(0, lf));
    text->append("\r\n");
    bytes.remove_prefix(lf + 1);
  }
  text->append(bytes);
}

size_t FirstPiece(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  const size_t lf = text.substr(0, limit).rfind('\n');
  // For "ab\ncd\nef" and limit 7 the last LF is at 5, so the piece is 6 bytes.
  return lf == std::string_view::npos ? limit : lf + 1;
}

void StandardOutput::Write(std::string_view bytes) {
  if (first != nullptr) first->Flush();
  WriteStandard(stream, bytes);
}

BufferedOutput::BufferedOutput(StandardStream target, Translation how)
    : stream(target), translation(how) {}

BufferedOutput::~BufferedOutput() { Flush(); }

void BufferedOutput::Write(std::string_view bytes) {
  held.append(bytes);
  // Checked after appending, so a message is never split here and held may pass 64 KiB.
  if (held.size() >= kCapacity) Flush();
}

void BufferedOutput::Flush() {
  if (held.empty()) return;
  Out(held);
  // Cleared even after a failed write, so held stays bounded on a dead stream.
  held.clear();
}

void BufferedOutput::Out(std::string_view text) {
  // Once a write has failed the rest would fail too, or reach the reader with a gap in it.
  if (failure != 0) return;
  failure = WriteStandard(stream, text, translation);
}

}  // namespace platform
