/*
 * Whether to hold the window is decided once, in the constructor, and acted on only in the
 * destructor.
 */
#include "platform/console_window.h"

#include "platform/output.h"

namespace platform {

bool ClosesWithTheRun(const ConsoleFacts& facts) {
  return facts.processes == 1 && facts.inputIsConsole && facts.outputIsConsole && !facts.wine;
}

KeepWindowOpen::KeepWindowOpen(std::string_view prompt)
    : KeepWindowOpen(prompt, AskConsole(), nullptr, WaitForKey) {}

// Only a view of prompt is kept, so its characters must outlive this object.
KeepWindowOpen::KeepWindowOpen(std::string_view prompt, const ConsoleFacts& facts, Output* out,
                               void (*wait)())
    : text(prompt), output(out), waitForKey(wait), closes(ClosesWithTheRun(facts)) {}

KeepWindowOpen::~KeepWindowOpen() {
  if (!closes) return;
  if (output != nullptr) {
    output->Write(text);
  } else {
    WriteStandard(StandardStream::kOutput, text);
  }
  waitForKey();
}

#ifndef _WIN32
// The default 0 processes make ClosesWithTheRun false.
ConsoleFacts AskConsole() { return {}; }

void WaitForKey() {}
#endif

}  // namespace platform
