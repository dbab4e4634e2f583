// TerminalWidth: how many columns the terminal on standard error has, so a
// progress line can fill it without wrapping.
#pragma once

#include <optional>

namespace zorvanel {

// Nothing when standard error is no terminal or its size cannot be told.
[[nodiscard]] std::optional<int> TerminalWidth();

}  // namespace zorvanel
