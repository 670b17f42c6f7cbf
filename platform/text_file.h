// Text-mode files of our own, byte-identical on every platform: on disk every line ends in CR LF.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace platform {

// Text mode on reading, in the buffer of the bytes: CR LF becomes LF, any other CR stays, a Ctrl-Z
// byte (26) ends the text.
void DecodeTextModeInPlace(std::string& bytes);

// The size of text in text mode on writing, where every LF becomes CR LF.
size_t TextModeSize(std::string_view text);

// Writes text in text mode to out, which has room for TextModeSize(text) bytes, and returns the
// end of what it wrote: for a writer that sizes its buffer first.
char* PutTextMode(char* out, std::string_view text);

// Hands out the lines of a text one by one, each with its line feed (the last may lack it); never
// an empty one.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : rest(text) {}
  // False at the end of the text.
  bool Next(std::string_view* line) {
    if (rest.empty()) return false;
    const size_t end = rest.find('\n');
    const size_t size = end == std::string_view::npos ? rest.size() : end + 1;
    *line = rest.substr(0, size);
    rest.remove_prefix(size);
    return true;
  }
  // The lines not handed out yet.
  std::string_view Rest() const { return rest; }

 private:
  std::string_view rest;
};

// Reads the whole file at path (a system path, see ResolvePath) in text mode into *text; the
// stamp as ReadFileBytes gives it.
ReadResult ReadTextFile(FileSystem& disk, const std::string& path, std::string* text,
                        FileStamp* stamp = nullptr);

}  // namespace platform
