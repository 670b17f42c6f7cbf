// Stop requests through the console's control handler and an event that wakes the wait;
// notifications from ReadDirectoryChangesW, one overlapped read per directory.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

#include "platform/code_page.h"
#include "platform/dir_watch.h"
#include "platform/error_text.h"

namespace platform {
namespace {

std::atomic<bool> stopRequested{false};
HANDLE stopEvent = nullptr;

BOOL WINAPI OnConsoleControl(DWORD event) {
  stopRequested = true;
  if (stopEvent != nullptr) SetEvent(stopEvent);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // Closing the console, logging off, shutting down: the process ends when this handler returns.
  // It never returns, so the run under way finishes and main returns first (the system allows a
  // few seconds).
  Sleep(INFINITE);
  return TRUE;
}

constexpr DWORD kBufferBytes = 64 * 1024;

// One directory: its handle, the read under way, and where it lands.
struct Watched {
  std::string path;
  HANDLE handle = INVALID_HANDLE_VALUE;
  OVERLAPPED overlapped{};
  DWORD filter = 0;
  bool reading = false;
  alignas(DWORD) char buffer[kBufferBytes];
};

class ChangesWatch final : public DirWatch {
 public:
  ~ChangesWatch() override { CloseAll(); }

  // Every call opens the directories afresh: a directory removed and made again is another one.
  // What the old handles held is dropped, which is no loss: a run follows every Watch.
  bool Watch(const std::vector<std::string>& directories, const std::vector<DirEntry>& watchedFiles,
             std::string* whyNot) override {
    CloseAll();
    files.clear();
    unwatchable.clear();
    for (const DirEntry& file : watchedFiles) files.insert({file.directory, file.name});
    for (const std::string& dir : directories) {
      auto one = std::make_unique<Watched>();
      one->path = dir;
      one->handle =
          CreateFileW(Wide(dir).c_str(), FILE_LIST_DIRECTORY,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
      if (one->handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Not there (yet), or there and out of reach (access denied).
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
          unwatchable.push_back({dir, ErrorText(static_cast<int>(error))});
        continue;
      }
      one->overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
      one->filter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME;
      for (const DirEntry& file : watchedFiles) {
        if (file.directory == dir) one->filter |= FILE_NOTIFY_CHANGE_LAST_WRITE;
      }
      if (!Read(*one)) {
        const DWORD error = GetLastError();
        Close(*one);
        // A file system without notifications (some network shares).
        if (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED) {
          *whyNot = "ReadDirectoryChangesW: " + dir + ": not supported here";
          CloseAll();
          return false;
        }
        continue;
      }
      watched.push_back(std::move(one));
    }
    return true;
  }

  std::vector<Unwatched> Unwatchable() const override { return unwatchable; }

  WaitResult Wait(int timeoutMs, std::vector<DirEntry>* changes) override {
    const int64_t end = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    for (;;) {
      if (stopRequested) return WaitResult::kStopped;
      std::vector<HANDLE> events = {stopEvent};
      std::vector<Watched*> of = {nullptr};
      for (const auto& one : watched) {
        if (!one->reading) continue;
        events.push_back(one->overlapped.hEvent);
        of.push_back(one.get());
      }
      DWORD wait = INFINITE;
      if (end >= 0) {
        const int64_t left = end - NowMs();
        if (left <= 0) return WaitResult::kTimeout;
        wait = static_cast<DWORD>(left);
      }
      // Without the stop event (no CatchStopRequests) the first slot waits on nothing.
      const bool withStop = stopEvent != nullptr;
      const DWORD count = static_cast<DWORD>(events.size()) - (withStop ? 0 : 1);
      if (count == 0) {
        Sleep(wait);
        continue;
      }
      const DWORD got =
          WaitForMultipleObjects(count, events.data() + (withStop ? 0 : 1), FALSE, wait);
      if (got == WAIT_TIMEOUT) return WaitResult::kTimeout;
      if (got >= WAIT_OBJECT_0 + count) return WaitResult::kTimeout;
      const size_t index = (got - WAIT_OBJECT_0) + (withStop ? 0 : 1);
      if (index == 0) return WaitResult::kStopped;
      if (Take(*of[index], changes)) return WaitResult::kChanges;
    }
  }

 private:
  static bool Read(Watched& one) {
    ResetEvent(one.overlapped.hEvent);
    one.reading = ReadDirectoryChangesW(one.handle, one.buffer, kBufferBytes, FALSE, one.filter,
                                        nullptr, &one.overlapped, nullptr) != 0;
    return one.reading;
  }

  // The records of a finished read, then the next read; true when any counts.
  bool Take(Watched& one, std::vector<DirEntry>* changes) {
    DWORD bytes = 0;
    one.reading = false;
    const bool ok = GetOverlappedResult(one.handle, &one.overlapped, &bytes, FALSE) != 0;
    if (!ok || bytes == 0) {
      // Gone (the directory was removed), or more changes than the buffer held.
      changes->push_back({one.path, ""});
      if (ok) Read(one);
      return true;
    }
    bool any = false;
    for (DWORD at = 0;;) {
      FILE_NOTIFY_INFORMATION record;
      memcpy(&record, one.buffer + at, sizeof record);
      const wchar_t* name = reinterpret_cast<const wchar_t*>(
          one.buffer + at + offsetof(FILE_NOTIFY_INFORMATION, FileName));
      const std::string entry =
          Narrow(std::wstring_view(name, record.FileNameLength / sizeof(wchar_t)));
      if (record.Action != FILE_ACTION_MODIFIED || files.count({one.path, entry}) != 0) {
        changes->push_back({one.path, entry});
        any = true;
      }
      if (record.NextEntryOffset == 0) break;
      at += record.NextEntryOffset;
    }
    Read(one);
    return any;
  }

  static void Close(Watched& one) {
    if (one.reading) {
      CancelIoEx(one.handle, &one.overlapped);
      DWORD bytes = 0;
      GetOverlappedResult(one.handle, &one.overlapped, &bytes, TRUE);
    }
    if (one.overlapped.hEvent != nullptr) CloseHandle(one.overlapped.hEvent);
    if (one.handle != INVALID_HANDLE_VALUE) CloseHandle(one.handle);
    one.handle = INVALID_HANDLE_VALUE;
    one.overlapped.hEvent = nullptr;
    one.reading = false;
  }

  void CloseAll() {
    for (const auto& one : watched) Close(*one);
    watched.clear();
  }

  std::vector<std::unique_ptr<Watched>> watched;
  std::set<std::pair<std::string, std::string>> files;
  std::vector<Unwatched> unwatchable;  // see Unwatchable
};

}  // namespace

void CatchStopRequests() {
  if (stopEvent == nullptr) stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

bool StopRequested() { return stopRequested; }

bool WaitForStop(int timeoutMs) {
  if (stopRequested) return true;
  const DWORD wait = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
  if (stopEvent == nullptr) {
    Sleep(wait);
  } else {
    WaitForSingleObject(stopEvent, wait);
  }
  return stopRequested;
}

// A process's working directory is open: the system refuses to remove it.
bool WorkingDirectoryRemoved() { return false; }

std::unique_ptr<DirWatch> NotifyingDirWatch(std::string*) {
  return std::make_unique<ChangesWatch>();
}

}  // namespace platform
