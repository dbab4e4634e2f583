// TerminalWidth on POSIX: the window size the terminal driver keeps.
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/terminal_width.h"

namespace zorvanel {

std::optional<int> TerminalWidth() {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return std::nullopt;
  return static_cast<int>(size.ws_col);
}

}  // namespace zorvanel
