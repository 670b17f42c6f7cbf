// A run started from Explorer (a double-click, or a folder dropped on the .exe) gets a console
// window of its own, which closes the moment the run ends, before anyone has read it.
#pragma once

#include <string_view>

namespace platform {

class Output;

// What the system says of the process's console.
struct ConsoleFacts {
  unsigned processes = 0;        // processes attached to the console, this one among them; 0: none
  bool inputIsConsole = false;   // standard input is the console
  bool outputIsConsole = false;  // standard output is the console
  // Under wine the console is the Unix terminal that started it, whose shell is no Windows
  // process: the process looks alone on its console there.
  bool wine = false;
};

// The facts of this process. Only Windows has console windows of this kind: elsewhere none.
ConsoleFacts AskConsole();

// True when the window closes with the run: the process is alone on its console, and standard
// input and output are both that console. A terminal, a batch file or cmd /c share the console
// with their shell; a pipe or a redirected file is no console; wine's console is a terminal.
bool ClosesWithTheRun(const ConsoleFacts& facts);

// Held for the whole run. When the window closes with the run, its destructor writes prompt to
// standard output and waits for a key, after everything else the run wrote. Decided at the start,
// so what the run does to its handles cannot change it.
class KeepWindowOpen {
 public:
  explicit KeepWindowOpen(std::string_view prompt);
  // The same with the facts given, the prompt written to out and wait called for the key.
  KeepWindowOpen(std::string_view prompt, const ConsoleFacts& facts, Output* out, void (*wait)());
  ~KeepWindowOpen();
  KeepWindowOpen(const KeepWindowOpen&) = delete;
  KeepWindowOpen& operator=(const KeepWindowOpen&) = delete;

 private:
  std::string_view text;
  Output* output;  // null: standard output
  void (*waitForKey)();
  bool closes;
};

// Waits until a key is pressed on the console; returns at once where there is no console input.
void WaitForKey();

}  // namespace platform
