// A reader that goes away (`AddAnims | head -1`) or a file that outgrows its limit must not end the
// run: the other files are still written.
#pragma once

namespace platform {

// Makes a write to a closed pipe fail with an error instead of ending the process (SIGPIPE).
// Windows has no such signal: there the write fails already.
void IgnoreBrokenPipe();

// Makes a write past the file-size limit (ulimit -f) fail with an error (EFBIG) instead of ending
// the process (SIGXFSZ), so that the temporary file is removed and the other files are written.
// Windows has no such limit.
void IgnoreFileSizeLimit();

}  // namespace platform
