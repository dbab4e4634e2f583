// TerminalWidth on Windows: the visible width of the console window.
#include <windows.h>

#include "platform/terminal_width.h"

namespace zorvanel {

std::optional<int> TerminalWidth() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info)) return std::nullopt;
  const int width = info.srWindow.Right - info.srWindow.Left + 1;
  return width > 0 ? std::optional<int>(width) : std::nullopt;
}

}  // namespace zorvanel
