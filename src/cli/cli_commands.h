// CliCommands: runs one parsed request of zorvanel-cli: names the target,
// refuses what would lose data before any work starts, gets the password,
// hands the file work to the engine and tells the outcome on standard error.
#pragma once

#include "cli/cli_arguments.h"
#include "cli/exit_codes.h"
#include "platform/path_conventions.h"
#include "platform/files.h"

namespace zorvanel {

// REQUIRES: request.command is Encrypt, Decrypt or Verify.
[[nodiscard]] ExitCode RunFileCommand(const CliRequest& request, Files& files, const PathConventions& conventions);

}  // namespace zorvanel
