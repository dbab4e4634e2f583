// PasswordBytes: the password of one zorvanel-cli run, obtained once and
// judged: the bytes to key with, or the refusal already told on standard error.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_arguments.h"
#include "cli/exit_codes.h"
#include "cli/status_line.h"
#include "engine/file_format.h"
#include "engine/password_keys.h"
#include "platform/path_conventions.h"
#include "platform/files.h"

namespace zorvanel {

struct ObtainedPassword {
  std::optional<std::string> bytes;      // set on success
  ExitCode refusal = ExitCode::BadInput;  // when bytes is empty; its message has been said
  // The same text as an older build keyed it, where that may differ (see
  // PathConventions::olderPasswordBytes); tried on a wrong password.
  std::optional<std::string> olderBytes = std::nullopt;
  // The UTF-8 bytes of the text, which the strong format keys with; none
  // for a password file's line that is not UTF-8.
  std::optional<std::string> strongBytes = std::nullopt;

  // Every spelling, as opening a file tries them; views into this object.
  [[nodiscard]] PasswordKeys keys() const {
    const PasswordKeys keys(bytes ? std::string_view(*bytes) : std::string_view(), olderBytes);
    return strongBytes ? keys.WithStrongBytes(*strongBytes) : keys;
  }
};

// Asked twice on the terminal for encrypt, once otherwise, or read from -p.
// Encrypting in the strong format needs the text as UTF-8 only.
// sourceFormat: the one file's format when decrypting it is known; a strong
// file needs the text as UTF-8 only, a compatible one as code page 936. Not
// known (many files, a stream), a text code page 936 cannot spell still
// opens strong files. Encrypting with a weak password (see
// password_strength.h) says so in one line on standard error, unless the run
// is quiet.
[[nodiscard]] ObtainedPassword ObtainPassword(const CliRequest& request, Files& files,
                                              const PathConventions& conventions,
                                              std::optional<FileFormat> sourceFormat = std::nullopt);

}  // namespace zorvanel
