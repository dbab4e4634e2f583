// The console on Windows speaks UTF-16: messages go out with WriteConsoleW
// and a typed password comes in with ReadConsoleW, so neither depends on the
// console's code page. A redirected standard error gets UTF-8 bytes.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "platform/console.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_file.h"

namespace zorvanel {
namespace {

// Keeps one WriteConsoleW well inside what a console takes at once.
constexpr std::size_t kConsoleChunk = 8192;
// Ctrl-Z at the start of a line: the console's end of input.
constexpr wchar_t kEndOfInput = 0x1A;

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

void WriteConsoleText(HANDLE console, std::wstring_view text) {
  while (!text.empty()) {
    const auto want = static_cast<DWORD>(std::min(text.size(), kConsoleChunk));
    DWORD written = 0;
    if (!WriteConsoleW(console, text.data(), want, &written, nullptr) || written == 0) return;
    text.remove_prefix(written);
  }
}

// The UTF-8 length of one UTF-16 unit; a surrogate pair counts 2 + 2.
std::size_t Utf8Length(wchar_t unit) {
  if (unit < 0x80) return 1;
  if (unit < 0x800 || (unit >= 0xD800 && unit <= 0xDFFF)) return 2;
  return 3;
}

// Reads one UTF-16 unit from the console, false at the end or on failure.
bool ReadUnit(HANDLE input, wchar_t& unit) {
  DWORD count = 0;
  return ReadConsoleW(input, &unit, 1, &count, nullptr) != 0 && count == 1;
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

enum class TypedLine { Complete, Ended, TooLong };

// Reads units up to the line end. Stops once more than maxBytes bytes of
// UTF-8 (and a CR) have come, so a line beyond the limit is never read to
// its end.
TypedLine ReadTypedLine(HANDLE input, std::size_t maxBytes, std::wstring& line) {
  std::size_t bytes = 0;
  wchar_t unit = 0;
  while (ReadUnit(input, unit)) {
    if (unit == L'\n') return TypedLine::Complete;
    if (unit == kEndOfInput && line.empty()) return TypedLine::Ended;
    bytes += Utf8Length(unit);
    if (bytes > maxBytes + 1) {
      FlushConsoleInputBuffer(input);
      return TypedLine::TooLong;
    }
    line += unit;
  }
  return TypedLine::Ended;
}

}  // namespace

bool IsTerminal(StandardStream stream) {
  const HANDLE handle = StandardHandle(stream);
  DWORD mode = 0;
  return IsHandle(handle) && GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
}

void WriteStandardError(std::string_view text) {
  if (IsTerminal(StandardStream::Error)) {
    std::fflush(stderr);  // whatever went out through the C runtime comes first
    WriteConsoleText(StandardHandle(StandardStream::Error), WideFromUtf8(text));
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

HiddenLine ReadHiddenLine(std::string_view prompt, std::size_t maxBytes) {
  if (!IsTerminal(StandardStream::Input)) return {HiddenLineStatus::NoTerminal, {}};
  const HANDLE input = StandardHandle(StandardStream::Input);
  std::wstring typed;
  TypedLine result;
  {
    // Echo goes off before the prompt appears, so nothing typed after the
    // prompt can show.
    EchoOff echoOff(input);
    WriteStandardError(prompt);
    result = ReadTypedLine(input, maxBytes, typed);
  }
  WriteStandardError("\n");
  if (result == TypedLine::Ended) return {HiddenLineStatus::Ended, {}};
  if (result == TypedLine::TooLong) return {HiddenLineStatus::TooLong, {}};
  // The console sends CR LF for Enter; the CR is no part of the password.
  if (!typed.empty() && typed.back() == L'\r') typed.pop_back();
  std::string line = Utf8FromWide(typed);
  if (line.size() > maxBytes) return {HiddenLineStatus::TooLong, {}};
  return {HiddenLineStatus::Read, std::move(line)};
}

// Byte by byte, so that nothing after the line is taken from the input. A
// process started without standard input reads it as empty.
std::optional<std::string> ReadStandardInputLine(std::size_t maxBytes) {
  WindowsFile input(StandardHandle(StandardStream::Input), HandleKind::Stream, HandleOwnership::Borrowed);
  std::string line;
  std::uint8_t byte = 0;
  while (line.size() < maxBytes) {
    const std::optional<std::size_t> count = input.Read(std::span(&byte, 1));
    if (!count) return std::nullopt;
    if (*count == 0) return line;
    line += static_cast<char>(byte);
    if (byte == '\n') return line;
  }
  return line;
}

}  // namespace zorvanel
