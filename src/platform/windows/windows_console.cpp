#include <windows.h>

#include <cstdio>

#include "platform/console.h"

namespace zorvanel {
namespace {

HANDLE StandardHandle(StandardStream stream) {
  switch (stream) {
    case StandardStream::Input:
      return GetStdHandle(STD_INPUT_HANDLE);
    case StandardStream::Output:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case StandardStream::Error:
      return GetStdHandle(STD_ERROR_HANDLE);
  }
  return INVALID_HANDLE_VALUE;
}

// Reads one byte, false at the end or on failure. ReadFile on a console
// handle delivers the console's code page bytes, which is what every other
// text of the program uses.
bool ReadByte(HANDLE input, char& byte) {
  DWORD count = 0;
  return ReadFile(input, &byte, 1, &count, nullptr) != 0 && count == 1;
}

class EchoOff {
 public:
  explicit EchoOff(HANDLE input) : input_(input) {
    if (GetConsoleMode(input_, &savedMode_) == 0) return;
    restore_ = SetConsoleMode(input_, savedMode_ & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != 0;
  }
  ~EchoOff() {
    if (restore_) SetConsoleMode(input_, savedMode_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  HANDLE input_;
  DWORD savedMode_ = 0;
  bool restore_ = false;
};

}  // namespace

bool IsTerminal(StandardStream stream) {
  const HANDLE handle = StandardHandle(stream);
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetFileType(handle) == FILE_TYPE_CHAR &&
         GetConsoleMode(handle, &mode) != 0;
}

HiddenLine ReadHiddenLine(std::string_view prompt, std::size_t maxBytes) {
  if (!IsTerminal(StandardStream::Input)) return {HiddenLineStatus::NoTerminal, {}};
  const HANDLE input = StandardHandle(StandardStream::Input);
  std::string line;
  {
    // Echo goes off before the prompt appears, so nothing typed after the
    // prompt can show.
    EchoOff echoOff(input);
    std::fwrite(prompt.data(), 1, prompt.size(), stderr);
    std::fflush(stderr);
    char byte = 0;
    bool ended = false;
    // Room for the CR that the console sends before the LF.
    while (!ended && ReadByte(input, byte)) {
      if (byte == '\n') {
        ended = true;
      } else if (line.size() == maxBytes + 1) {
        FlushConsoleInputBuffer(input);
        std::fputs("\n", stderr);
        return {HiddenLineStatus::TooLong, {}};
      } else {
        line += byte;
      }
    }
    if (!ended) {
      std::fputs("\n", stderr);
      return {HiddenLineStatus::Ended, {}};
    }
  }
  // The console sends CR LF for Enter; the CR is no part of the password.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::fputs("\n", stderr);
  if (line.size() > maxBytes) return {HiddenLineStatus::TooLong, {}};
  return {HiddenLineStatus::Read, line};
}

std::optional<std::string> ReadStandardInputLine(std::size_t maxBytes) {
  const HANDLE input = StandardHandle(StandardStream::Input);
  std::string line;
  char byte = 0;
  while (line.size() < maxBytes) {
    DWORD count = 0;
    if (ReadFile(input, &byte, 1, &count, nullptr) == 0) {
      // A pipe whose writer has gone reports its end as an error.
      if (GetLastError() == ERROR_BROKEN_PIPE) return line;
      return std::nullopt;
    }
    if (count == 0) return line;
    line += byte;
    if (byte == '\n') return line;
  }
  return line;
}

}  // namespace zorvanel
