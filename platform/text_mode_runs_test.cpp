// The text-mode conversions copy runs of bytes at a time: they must give what the byte-by-byte
// rule gives for any bytes, line ends and Ctrl-Z bytes anywhere.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/text_file.h"

namespace {

std::string PlainDecode(const std::string& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size() && bytes[i] != '\x1a'; ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

std::string PlainEncode(const std::string& text) {
  std::string bytes;
  for (char c : text) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return bytes;
}

TEST(TextModeRunsTest, AgreeWithTheByteByByteRule) {
  std::mt19937 random(3);
  const char alphabet[] = {'a', '\r', '\n', '\x1a', '\0', 'b'};
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    for (size_t n = random() % 24; n > 0; --n) s += alphabet[random() % sizeof alphabet];
    std::string decoded = s;
    platform::DecodeTextModeInPlace(decoded);
    ASSERT_EQ(PlainDecode(s), decoded) << testing::PrintToString(s);
    // A writer puts piece after piece into its buffer: what is there already stays as it is.
    std::string put = "x\n" + std::string(platform::TextModeSize(s), '\0');
    ASSERT_EQ(&put[0] + put.size(), platform::PutTextMode(&put[2], s));
    ASSERT_EQ("x\n" + PlainEncode(s), put) << testing::PrintToString(s);
    ASSERT_EQ(PlainEncode(s).size(), platform::TextModeSize(s)) << testing::PrintToString(s);
  }
}

}  // namespace
