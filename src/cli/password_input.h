// PasswordInput: where zorvanel-cli gets the typed password: the first line of
// a file, the first line of standard input ("-"), or the terminal without echo
// (asked twice when a new file is made). Nothing here judges the password.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "jobs/texts.h"
#include "platform/files.h"

namespace zorvanel {

enum class PasswordStatus {
  Typed,
  Mismatch,          // the terminal confirmation differs
  NoTerminal,        // no -p and standard input is not a terminal
  FileUnreadable,    // the -p file cannot be opened or read
};

struct PasswordInput {
  PasswordStatus status;
  std::string typed;  // set when Typed; may be empty
};

// The bytes up to the first LF, without a CR right before it; all of them when there is no LF.
[[nodiscard]] std::string_view FirstLine(std::string_view bytes);

// passwordFile: the -p argument, absent to ask on the terminal. confirm: ask
// twice on the terminal. Prompts use the labels in charset.
[[nodiscard]] PasswordInput ReadPassword(Files& files, const std::optional<std::string>& passwordFile,
                                         bool confirm, Charset charset);

}  // namespace zorvanel
