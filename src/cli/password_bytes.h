// PasswordBytes: the password of one zorvanel-cli run, obtained once and
// judged as every password is (given_password.h), or the refusal already
// told on standard error.
#pragma once

#include <optional>

#include "cli/cli_arguments.h"
#include "engine/file_format.h"
#include "engine/given_password.h"
#include "platform/files.h"
#include "platform/path_conventions.h"

namespace zorvanel {

// Asked twice on the terminal for encrypt, once otherwise, or read from -p.
// sourceFormat: the one file's format when decrypting it is known; not known
// (many files, a stream), a text code page 936 cannot spell still opens
// strong files. Encrypting with a weak password (see password_strength.h)
// says so in one line on standard error, unless the run is quiet. Nothing
// when refused: the run then ends with ExitCode::BadInput.
[[nodiscard]] std::optional<GivenPassword> ObtainPassword(const CliRequest& request, Files& files,
                                                          const PathConventions& conventions,
                                                          std::optional<FileFormat> sourceFormat = std::nullopt);

}  // namespace zorvanel
