// ExitCodes: what zorvanel-cli returns to its caller, and which exit code and
// message each outcome of the file engine stands for.
#pragma once

#include <optional>

#include "engine/file_encryption.h"
#include "texts/texts.h"

namespace zorvanel {

enum class ExitCode : int {
  Success = 0,
  BadInput = 1,        // usage error, unusable password, target exists or is the source, too large
  SourceProblem = 2,   // source missing or cannot be opened or read
  NotEncrypted = 3,
  WrongPassword = 4,
  ContentTampered = 5,
  TargetProblem = 6,   // target cannot be created or written, or no room to hold it; nothing left behind
};

// An outcome as the user meets it: the exit code and, for a failure, the message.
struct Verdict {
  ExitCode exitCode;
  std::optional<Text> failure;  // nothing on success
};

[[nodiscard]] Verdict VerdictOf(EncryptOutcome outcome);
[[nodiscard]] Verdict VerdictOf(DecryptOutcome outcome);

}  // namespace zorvanel
