// Text-mode files of our own, byte-identical on every platform: on disk every line ends in CR LF.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class ReadStatus {
  kOk,
  kMissing,  // no such file, a path component that is no directory, a name too long, a directory,
             // a name with a NUL byte (it names no file)
  kUnreadable,  // there, but it cannot be read, or it is no regular file (device, FIFO, socket)
};

enum class WriteStatus {
  kOk,
  kCannotOpen,   // refused before any temporary file existed; the target is untouched
  kCannotWrite,  // writing, syncing or renaming the temporary file failed; it was removed
};

// Text mode on reading: CR LF becomes LF, any other CR stays, a Ctrl-Z byte (26) ends the text.
std::string DecodeTextMode(std::string_view bytes);

// Text mode on writing: every LF becomes CR LF.
std::string EncodeTextMode(std::string_view text);

// Reads the whole file at path (a system path, see ResolvePath) in text mode into *text.
ReadStatus ReadTextFile(const std::string& path, std::string* text);

// Reads the whole file at path as raw bytes into *bytes.
ReadStatus ReadFileBytes(const std::string& path, std::string* bytes);

// Replaces the file at path with text in text mode, atomically: a temporary file of the form
// ".AddAnims-XXXXXX.tmp" beside the target (symlinks followed) gets the old file's permission bits,
// is synced and renamed over the target. On any failure the target keeps its old bytes.
WriteStatus WriteTextFile(const std::string& path, std::string_view text);

// Makes every check that WriteTextFile makes before it creates its temporary file, and nothing
// else.
WriteStatus CheckWritable(const std::string& path);

}  // namespace platform
