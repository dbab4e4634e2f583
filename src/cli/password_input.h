// PasswordInput: where zorvanel-cli gets the typed password: the first line of
// a file, the first line of standard input ("-"), or the terminal without echo
// (asked twice when a new file is made). Whatever the source, a password is
// at most kMaxPasswordBytes long, the most a window's password box holds, and
// nothing beyond that is read; it never holds a zero byte, which no window
// could take either.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "texts/texts.h"
#include "platform/files.h"

namespace zorvanel {

inline constexpr std::size_t kMaxPasswordBytes = 32 * 1024;

enum class PasswordStatus {
  Typed,
  Mismatch,          // the terminal confirmation differs
  NoTerminal,        // no -p and standard input is not a terminal
  InputEnded,        // the terminal input ended at the prompt (Ctrl-D)
  FileUnreadable,    // the -p file cannot be opened or read
  TooLong,           // more than kMaxPasswordBytes before the line end
  HasNul,            // the line holds a zero byte
  LooksLikeUtf16,    // a file's line holds a zero byte and no UTF-16 byte order mark starts it
  Unusable,          // a UTF-16 file's line holds a surrogate without its pair
};

// A file's bytes mean the same password on every platform (see
// password_file_text.h); what is typed on a terminal is in the terminal's encoding.
enum class PasswordOrigin { Terminal, File };

struct PasswordInput {
  PasswordStatus status;
  std::string typed;  // set when Typed; may be empty; a UTF-16 file's line as UTF-8
  PasswordOrigin origin = PasswordOrigin::Terminal;
};

// The bytes up to the first LF, without a CR right before it; all of them when there is no LF.
[[nodiscard]] std::string_view FirstLine(std::string_view bytes);

// Where a typed password is read: standard input when it is the terminal, or
// the terminal itself when standard input carries the data of the run.
enum class PromptPlace { StandardInput, Terminal };

// passwordFile: the -p argument, absent to ask on the terminal. confirm: ask
// twice on the terminal.
[[nodiscard]] PasswordInput ReadPassword(Files& files, const std::optional<std::string>& passwordFile,
                                         bool confirm,
                                         PromptPlace place = PromptPlace::StandardInput);

}  // namespace zorvanel
