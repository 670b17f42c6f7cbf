// Stop requests through the console's control handler and an event that wakes the wait.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>

#include "platform/dir_watch.h"

namespace platform {
namespace {

std::atomic<bool> stopRequested{false};
HANDLE stopEvent = nullptr;

BOOL WINAPI OnConsoleControl(DWORD) {
  stopRequested = true;
  if (stopEvent != nullptr) SetEvent(stopEvent);
  // Handled: the process ends when the loop sees the request, after the run under way.
  return TRUE;
}

}  // namespace

void CatchStopRequests() {
  if (stopEvent == nullptr) stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

bool StopRequested() { return stopRequested; }

bool WaitForStop(int timeoutMs) {
  if (stopRequested) return true;
  if (stopEvent == nullptr) {
    Sleep(timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs));
  } else {
    WaitForSingleObject(stopEvent, timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs));
  }
  return stopRequested;
}

std::unique_ptr<DirWatch> NotifyingDirWatch(std::string* whyNot) {
  *whyNot = "no notifications on this system yet";
  return nullptr;
}

}  // namespace platform
