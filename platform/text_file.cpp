#include "platform/text_file.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace platform {

// Both conversions copy whole runs between the bytes they look for: a file of a million blocks
// passes through them once on every run.
void DecodeTextModeInPlace(std::string& bytes) {
  const size_t end = bytes.find('\x1a');  // a Ctrl-Z byte ends the text
  if (end != std::string::npos) bytes.resize(end);
  // The text is never longer than the bytes, so each run moves down to where the text has got.
  size_t from = 0, to = 0;
  for (size_t cr = bytes.find('\r'); cr != std::string::npos; cr = bytes.find('\r', cr + 1)) {
    if (cr + 1 < bytes.size() && bytes[cr + 1] == '\n') {
      std::memmove(&bytes[0] + to, bytes.data() + from, cr - from);
      to += cr - from;
      from = cr + 1;
    }
  }
  const size_t rest = bytes.size() - from;
  if (to != from) std::memmove(&bytes[0] + to, bytes.data() + from, rest);
  bytes.resize(to + rest);
}

size_t TextModeSize(std::string_view text) {
  // memchr skips the long runs without a line feed (ids of hundreds of bytes) many bytes a step.
  size_t size = text.size();
  for (size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', lf + 1))
    ++size;
  return size;
}

char* PutTextMode(char* out, std::string_view text) {
  for (size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n')) {
    std::memcpy(out, text.data(), lf);
    out += lf;
    *out++ = '\r';
    *out++ = '\n';
    text.remove_prefix(lf + 1);
  }
  // An empty view may hold no pointer at all, which memcpy must not be given.
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

ReadResult ReadTextFile(FileSystem& disk, const std::string& path, std::string* text,
                        FileStamp* stamp) {
  std::string bytes;
  ReadResult result = disk.ReadFileBytes(path, &bytes, stamp);
  text->clear();
  if (result == ReadStatus::kOk) {
    // In the buffer read: a file of a million blocks costs no second buffer of its size.
    DecodeTextModeInPlace(bytes);
    *text = std::move(bytes);
  }
  return result;
}

}  // namespace platform
