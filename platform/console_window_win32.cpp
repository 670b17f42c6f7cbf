// The console of a process on Windows: who shares it, and a key pressed on it.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/console_window.h"

namespace platform {
namespace {

bool IsConsole(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

ConsoleFacts AskConsole() {
  ConsoleFacts facts;
  // Room for two is enough to tell "alone" from "shared"; a longer list only gives its length.
  DWORD ids[2];
  facts.processes = GetConsoleProcessList(ids, 2);
  facts.inputIsConsole = IsConsole(STD_INPUT_HANDLE);
  facts.outputIsConsole = IsConsole(STD_OUTPUT_HANDLE);
  // Wine's ntdll says what it is with a function of its own.
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  facts.wine = ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
  return facts;
}

void WaitForKey() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input == nullptr || input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) return;
  // Keys pressed while the run went on do not count: the window is for reading its end.
  FlushConsoleInputBuffer(input);
  for (;;) {
    INPUT_RECORD record;
    DWORD read = 0;
    if (!ReadConsoleInputA(input, &record, 1, &read) || read == 0) return;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

}  // namespace platform
