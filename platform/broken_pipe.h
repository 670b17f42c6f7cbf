// A reader that goes away (`AddAnims | head -1`) must not end the run: the files are still written.
#pragma once

namespace platform {

// Makes a write to a closed pipe fail with an error instead of ending the process (SIGPIPE).
// Windows has no such signal: there the write fails already.
void IgnoreBrokenPipe();

}  // namespace platform
