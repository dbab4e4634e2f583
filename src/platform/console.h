// Console: the terminal the command-line tool talks to. Tells whether a
// standard stream is a terminal, asks for a line without echo and reads a
// line from standard input as raw bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvanel {

enum class StandardStream { Input, Output, Error };

// True when the stream is an interactive terminal (not a file, pipe or null device).
[[nodiscard]] bool IsTerminal(StandardStream stream);

// Writes prompt to standard error and reads one line from the terminal on
// standard input with echo switched off; echo is restored afterwards, also
// when the user interrupts. Returns the line without its line end; nothing
// when standard input is not a terminal or the input ended before a line.
[[nodiscard]] std::optional<std::string> ReadHiddenLine(std::string_view prompt);

// Reads standard input as raw bytes up to and including the first LF (or to
// its end), never further, so the rest stays for others. Nothing on a read failure.
[[nodiscard]] std::optional<std::string> ReadStandardInputLine();

}  // namespace zorvanel
