#include "platform/text_file.h"

#include "platform/file_bytes.h"

namespace platform {

std::string DecodeTextMode(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\x1a') break;
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text.push_back(c);
  }
  return text;
}

std::string EncodeTextMode(std::string_view text) {
  std::string bytes;
  size_t lineFeeds = 0;
  for (char c : text) lineFeeds += (c == '\n');
  bytes.reserve(text.size() + lineFeeds);
  for (char c : text) {
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(c);
  }
  return bytes;
}

ReadStatus ReadTextFile(const std::string& path, std::string* text) {
  std::string bytes;
  const ReadStatus status = ReadFileBytes(path, &bytes);
  text->clear();
  if (status == ReadStatus::kOk) *text = DecodeTextMode(bytes);
  return status;
}

WriteStatus WriteTextFile(const std::string& path, std::string_view text) {
  return ReplaceFileBytes(path, EncodeTextMode(text));
}

}  // namespace platform
