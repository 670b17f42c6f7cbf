#include <windows.h>

#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/error_text.h"
#include "platform/process.h"

namespace platform {
namespace {

bool EndsWithIgnoringCase(const std::string& text, const char* end) {
  const std::string tail(end);
  if (text.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char c = text[text.size() - tail.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

// An argument as the C runtime's parser of a command line gives it back: in double quotes where
// it holds a blank or a quote or is empty, a quote escaped, the backslashes before a quote (or
// before the closing one) doubled.
std::string QuotedForRuntime(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') backslashes = backslashes * 2 + 1;
    out.append(backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

// cmd.exe takes everything between double quotes literally but '%' (and, with delayed expansion,
// '!'), and no escape lets a '"' or a line end through: such an argument cannot reach a batch file
// as it is.
bool SafeForCmd(const std::string& arg) {
  return arg.find_first_of(std::string("\"%!\r\n\0", 7)) == std::string::npos;
}

}  // namespace

ProcessOutcome RunProgram(const std::vector<std::string>& args, const std::string& directory) {
  ProcessOutcome outcome;
  if (args.empty()) {
    outcome.reason = ErrorText(ERROR_FILE_NOT_FOUND);
    return outcome;
  }
  std::vector<std::string> words(args);
  // A relative program with a folder is found from directory, as it is on Linux, not from where
  // the tool stands now.
  std::string& program = words[0];
  const bool hasFolder = program.find_first_of("\\/") != std::string::npos;
  const bool absolute =
      program.size() > 1 && (program[1] == ':' || program[0] == '\\' || program[0] == '/');
  if (hasFolder && !absolute) program = directory + "\\" + program;
  const bool batch = EndsWithIgnoringCase(args[0], ".bat") || EndsWithIgnoringCase(args[0], ".cmd");
  std::string line;
  std::wstring application;
  if (batch) {
    // cmd /s /c "...": the outer quotes go, the rest is one command whose every word is quoted.
    for (const std::string& arg : words) {
      if (!SafeForCmd(arg)) {
        outcome.reason = ErrorText(ERROR_BAD_ARGUMENTS);
        return outcome;
      }
      line += (line.empty() ? "" : " ") + ("\"" + arg + "\"");
    }
    line = "cmd.exe /d /v:off /s /c \"" + line + "\"";
    wchar_t system[MAX_PATH];
    const UINT size = GetSystemDirectoryW(system, MAX_PATH);
    if (size > 0 && size < MAX_PATH) application = std::wstring(system, size) + L"\\cmd.exe";
  } else {
    for (const std::string& arg : words) line += (line.empty() ? "" : " ") + QuotedForRuntime(arg);
  }
  std::wstring wideLine = Wide(line);
  const std::wstring wideDirectory = Wide(directory);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(application.empty() ? nullptr : application.c_str(), wideLine.data(), nullptr,
                      nullptr, FALSE, 0, nullptr, wideDirectory.c_str(), &startup, &process)) {
    outcome.reason = ErrorText(static_cast<int>(GetLastError()));
    return outcome;
  }
  outcome.started = true;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  outcome.exited = true;
  outcome.exitCode = static_cast<int>(code);
  return outcome;
}

}  // namespace platform
