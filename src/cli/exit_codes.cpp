#include "cli/exit_codes.h"

namespace zorvanel {

Verdict VerdictOf(EncryptOutcome outcome) {
  switch (outcome) {
    case EncryptOutcome::Written:
      return {ExitCode::Success, std::nullopt};
    case EncryptOutcome::SourceMissing:
      return {ExitCode::SourceProblem, Text::FileMissing};
    case EncryptOutcome::SourceUnreadable:
      return {ExitCode::SourceProblem, Text::ReadSourceFailed};
    case EncryptOutcome::TooLarge:
      return {ExitCode::BadInput, Text::TooLarge};
    case EncryptOutcome::TargetIsSource:
      return {ExitCode::BadInput, Text::TargetIsSource};
    case EncryptOutcome::TargetNotCreated:
      return {ExitCode::TargetProblem, Text::CreateEncryptedFailed};
    case EncryptOutcome::TargetWriteFailed:
      return {ExitCode::TargetProblem, Text::WriteEncryptedFailed};
  }
  return {ExitCode::TargetProblem, Text::WriteEncryptedFailed};
}

Verdict VerdictOf(DecryptOutcome outcome) {
  switch (outcome) {
    case DecryptOutcome::Written:
      return {ExitCode::Success, std::nullopt};
    case DecryptOutcome::SourceUnopenable:
      return {ExitCode::SourceProblem, Text::OpenEncryptedFailed};
    case DecryptOutcome::NotEncrypted:
      return {ExitCode::NotEncrypted, Text::NotEncrypted};
    case DecryptOutcome::WrongPassword:
      return {ExitCode::WrongPassword, Text::WrongPassword};
    case DecryptOutcome::ContentTampered:
      return {ExitCode::ContentTampered, Text::ContentTampered};
    case DecryptOutcome::TargetIsSource:
      return {ExitCode::BadInput, Text::TargetIsSource};
    // The decrypted file has no message of its own for a failed creation;
    // to the user both are the same failed write.
    case DecryptOutcome::TargetNotCreated:
    case DecryptOutcome::TargetWriteFailed:
      return {ExitCode::TargetProblem, Text::WriteDecryptedFailed};
  }
  return {ExitCode::TargetProblem, Text::WriteDecryptedFailed};
}

}  // namespace zorvanel
