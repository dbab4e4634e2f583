/*
 * Turns each outcome the file engine reports for encrypting, decrypting or verifying into the exit
 * code zorvanel-cli returns and, through FailureText, the message shown. The two ExitCodeOf
 * overloads stay private; VerdictOf pairs their code with the text into a Verdict.
 */
#include "cli/exit_codes.h"

#include "engine/outcome_texts.h"

namespace zorvanel {
namespace {

ExitCode ExitCodeOf(EncryptOutcome outcome) {
  switch (outcome) {
    case EncryptOutcome::Written: return ExitCode::Success;
    // A source that cannot be reached at all is a source problem, like the changed or linked
    // sources further down.
    case EncryptOutcome::SourceMissing:
    case EncryptOutcome::SourceUnreadable: return ExitCode::SourceProblem;
    // Refusals caused by what the user named, a target that clashes or a file too large, count as
    // bad input.
    case EncryptOutcome::TooLarge:
    case EncryptOutcome::TargetIsSource:
    case EncryptOutcome::TargetExists:
    case EncryptOutcome::TargetNotRegular:
    case EncryptOutcome::TargetTaken: return ExitCode::BadInput;
    // The command line never asks a job to stop; a stopped one wrote nothing.
    case EncryptOutcome::Stopped:
    case EncryptOutcome::TargetNotCreated:
    case EncryptOutcome::TargetWriteFailed:
    case EncryptOutcome::SpoolFailed:
    case EncryptOutcome::OutputUnsettled:
    case EncryptOutcome::SpoolFolderMissing:
    case EncryptOutcome::SpoolNotAFolder:
    case EncryptOutcome::SpoolNotWritable:
    case EncryptOutcome::KeyNotDerived:
    case EncryptOutcome::OutputUnconfirmed: return ExitCode::TargetProblem;
    case EncryptOutcome::SourceChanged:
    case EncryptOutcome::SourceLinked:
    case EncryptOutcome::SourceNotRemovable:
    case EncryptOutcome::SourceIsPasswordFile:
    case EncryptOutcome::SourceIsLink:
    case EncryptOutcome::SourceLinkedTo:
    case EncryptOutcome::SourceInterrupted: return ExitCode::SourceProblem;
  }
  // Reached only when the value matches no case, such as an integer cast to the enum; it is then
  // reported as a target problem.
  return ExitCode::TargetProblem;
}

ExitCode ExitCodeOf(DecryptOutcome outcome) {
  switch (outcome) {
    case DecryptOutcome::Written:
    // Verified counts as success just as Written does.
    case DecryptOutcome::Verified: return ExitCode::Success;
    case DecryptOutcome::SourceUnopenable: return ExitCode::SourceProblem;
    // A file of a newer format gets the same code as a file that was never encrypted.
    case DecryptOutcome::NotEncrypted:
    case DecryptOutcome::NewerFormat: return ExitCode::NotEncrypted;
    // A refused cost is reported with the code for tampered content, not as bad input.
    case DecryptOutcome::CostRefused: return ExitCode::ContentTampered;
    case DecryptOutcome::PasswordNotUtf8: return ExitCode::BadInput;
    case DecryptOutcome::WrongPassword: return ExitCode::WrongPassword;
    case DecryptOutcome::ContentTampered: return ExitCode::ContentTampered;
    case DecryptOutcome::TargetIsSource:
    case DecryptOutcome::TargetExists:
    case DecryptOutcome::TargetNotRegular:
    case DecryptOutcome::TargetTaken:
    case DecryptOutcome::TooLarge: return ExitCode::BadInput;
    // The command line never asks a job to stop; a stopped one wrote nothing.
    case DecryptOutcome::Stopped:
    case DecryptOutcome::TargetNotCreated:
    case DecryptOutcome::TargetWriteFailed:
    case DecryptOutcome::SpoolFailed:
    case DecryptOutcome::OutputUnsettled:
    case DecryptOutcome::SpoolFolderMissing:
    case DecryptOutcome::SpoolNotAFolder:
    case DecryptOutcome::SpoolNotWritable:
    case DecryptOutcome::KeyNotDerived:
    case DecryptOutcome::OutputUnconfirmed: return ExitCode::TargetProblem;
    case DecryptOutcome::SourceChanged:
    case DecryptOutcome::SourceLinked:
    case DecryptOutcome::SourceNotRemovable:
    case DecryptOutcome::SourceIsPasswordFile:
    case DecryptOutcome::SourceIsLink:
    case DecryptOutcome::SourceLinkedTo:
    case DecryptOutcome::SourceInterrupted: return ExitCode::SourceProblem;
  }
  return ExitCode::TargetProblem;
}

}  // namespace

// Both halves of the Verdict are taken from the same outcome.
Verdict VerdictOf(EncryptOutcome outcome) { return {ExitCodeOf(outcome), FailureText(outcome)}; }

Verdict VerdictOf(DecryptOutcome outcome) { return {ExitCodeOf(outcome), FailureText(outcome)}; }

}  // namespace zorvanel
