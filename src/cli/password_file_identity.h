// PasswordFileIdentity: which file the password of a run was read from, so
// that --remove-source never removes it: the outputs would then be locked by
// a password whose only copy is inside them.
#pragma once

#include <optional>

#include "cli/cli_arguments.h"
#include "platform/files.h"

namespace zorvanel {

// The -p file (through links too: the file itself, whatever name reaches
// it), or standard input for "-p -" when it reads a file; nothing without -p
// or when the password came from no regular file.
[[nodiscard]] std::optional<FileIdentity> PasswordFileIdentity(const CliRequest& request);

}  // namespace zorvanel
