// Text mode as whole strings and files, for the tests, the fuzz harnesses and the benchmarks: the
// tool itself converts in place (DecodeTextModeInPlace) and into a sized buffer (PutTextMode).
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/text_file.h"

namespace testing_support {

// The text of bytes read in text mode.
inline std::string DecodeTextMode(std::string_view bytes) {
  std::string text(bytes);
  platform::DecodeTextModeInPlace(text);
  return text;
}

// The bytes of text written in text mode: every LF a CR LF.
inline std::string EncodeTextMode(std::string_view text) {
  std::string bytes(platform::TextModeSize(text), '\0');
  platform::PutTextMode(&bytes[0], text);
  return bytes;
}

// The text whose bytes in text mode are bytes: each CR LF back to LF. Unlike reading, a Ctrl-Z
// byte stays: the text is what a writer rendered, not what a reader keeps.
inline std::string RenderedText(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' || i + 1 == bytes.size() || bytes[i + 1] != '\n') text += bytes[i];
  }
  return text;
}

// Replaces the file at path with text in text mode (see ReplaceFileBytes).
inline platform::WriteResult WriteTextFile(platform::FileSystem& disk, const std::string& path,
                                           std::string_view text,
                                           const platform::FileStamp* expected = nullptr) {
  return disk.ReplaceFileBytes(path, EncodeTextMode(text), expected);
}

}  // namespace testing_support
