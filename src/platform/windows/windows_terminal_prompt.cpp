#include <windows.h>

#include "platform/console.h"

namespace zorvanel {

// The console itself stands in for standard input while the usual prompt
// reads from it, so the prompt behaves the same whichever handle it reads.
HiddenLine ReadHiddenLineFromTerminal(std::string_view prompt, std::size_t maxBytes) {
  const HANDLE console = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return {HiddenLineStatus::NoTerminal, {}};
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  SetStdHandle(STD_INPUT_HANDLE, console);
  HiddenLine line = ReadHiddenLine(prompt, maxBytes);
  SetStdHandle(STD_INPUT_HANDLE, input);
  CloseHandle(console);
  return line;
}

}  // namespace zorvanel
