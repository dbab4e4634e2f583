// Console: the terminal the command-line tool talks to. Tells whether a
// standard stream is a terminal, writes messages to standard error, asks for
// a line without echo and reads a line from standard input as raw bytes.
// Every read is bounded: a line longer than the caller's limit is never read
// to its end. Texts are UTF-8; on a Windows console they travel as UTF-16
// (WriteConsoleW, ReadConsoleW), so every character shows and is read as it
// is, whatever the console's code page.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zorvanel {

enum class StandardStream { Input, Output, Error };

// True when the stream is an interactive terminal (not a file, pipe or null device).
[[nodiscard]] bool IsTerminal(StandardStream stream);

// Writes UTF-8 text to standard error: as UTF-16 on a Windows console; as
// the UTF-8 bytes themselves, without a byte order mark, when it is a file or
// a pipe, and always on POSIX. Standard output never goes this way: what a
// program writes there is bytes for another program.
void WriteStandardError(std::string_view text);

enum class HiddenLineStatus {
  Read,         // line holds what was typed, without its line end
  Ended,        // the input ended before a line was complete (Ctrl-D)
  TooLong,      // more than maxBytes were typed; reading stopped there
  NoTerminal,   // standard input is not a terminal
};

struct HiddenLine {
  HiddenLineStatus status;
  std::string line;
};

// Writes prompt to standard error and reads one line (UTF-8, however the
// terminal encodes it on Windows) from the terminal on standard input with
// echo switched off. Echo comes back however the prompt
// ends: a line, the end of input, or a signal that quits, ends or suspends
// the process (after a suspension echo goes off again and the prompt is
// shown again).
[[nodiscard]] HiddenLine ReadHiddenLine(std::string_view prompt, std::size_t maxBytes);

// The same, read from the process's terminal itself (/dev/tty, CONIN$ on
// Windows) whatever standard input is, for runs whose standard input carries
// data. NoTerminal when the process has no terminal.
[[nodiscard]] HiddenLine ReadHiddenLineFromTerminal(std::string_view prompt, std::size_t maxBytes);

// Reads standard input as raw bytes up to and including the first LF, its
// end, or maxBytes bytes, whichever comes first, never further, so the rest
// stays for others. Nothing on a read failure.
[[nodiscard]] std::optional<std::string> ReadStandardInputLine(std::size_t maxBytes);

}  // namespace zorvanel
