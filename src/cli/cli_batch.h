// CliBatch: zorvanel-cli over many files: every SOURCE (folders walked) into
// the -t folder, or verified. Plans the run before the first byte, gets the
// password once, tells one line per file on standard error (only failures
// with -q) and a summary after more than one file.
#pragma once

#include "cli/cli_arguments.h"
#include "cli/exit_codes.h"
#include "platform/path_conventions.h"
#include "platform/files.h"

namespace zorvanel {

// True for -t, for verify of several files, and for verify of a folder.
[[nodiscard]] bool RunsAsBatch(const CliRequest& request, Folders& folders);

// The exit code: success when every file succeeded, else the code of the first failure.
// REQUIRES: RunsAsBatch(request).
[[nodiscard]] ExitCode RunBatchCommand(const CliRequest& request, Files& files, Folders& folders,
                                       const PathConventions& conventions);

}  // namespace zorvanel
