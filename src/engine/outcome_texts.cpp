/*
 * Maps each encrypt and decrypt outcome to the text the user is shown, or to nothing for a
 * success. Each overload is one switch with a case per listed outcome. Outcomes the two engines
 * have in common map to the same text, so a failure reads alike in either direction.
 */
#include "engine/outcome_texts.h"

namespace zorvanel {

// No default cases: a new outcome must be given its message here.
std::optional<Text> FailureText(EncryptOutcome outcome) {
  switch (outcome) {
    // Written is the only encrypt outcome that passes, so it alone yields no text.
    case EncryptOutcome::Written: return std::nullopt;
    case EncryptOutcome::SourceMissing: return Text::FileMissing;
    case EncryptOutcome::SourceUnreadable: return Text::ReadSourceFailed;
    case EncryptOutcome::TooLarge: return Text::TooLarge;
    case EncryptOutcome::TargetIsSource: return Text::TargetIsSource;
    // Encrypting gives a failed creation its own text, apart from a failed write; decrypting
    // merges the two.
    case EncryptOutcome::TargetNotCreated: return Text::CreateEncryptedFailed;
    case EncryptOutcome::TargetWriteFailed: return Text::WriteEncryptedFailed;
    case EncryptOutcome::TargetExists: return Text::TargetExists;
    case EncryptOutcome::TargetNotRegular: return Text::TargetNotRegular;
    case EncryptOutcome::TargetTaken: return Text::TargetTaken;
    // A stop before naming leaves no staged output behind, which the cancel text reports.
    case EncryptOutcome::Stopped: return Text::CancelledNothingLeft;
    case EncryptOutcome::SpoolFailed: return Text::SpoolFailed;
    // Outcomes mapped to a SourceKept text, from here on, each name their own reason the source
    // was kept.
    case EncryptOutcome::OutputUnsettled: return Text::SourceKeptUnsettled;
    case EncryptOutcome::SpoolFolderMissing: return Text::SpoolFolderMissing;
    case EncryptOutcome::SpoolNotAFolder: return Text::SpoolNotAFolder;
    case EncryptOutcome::SpoolNotWritable: return Text::SpoolNotWritable;
    case EncryptOutcome::KeyNotDerived: return Text::KeyNotDerived;
    case EncryptOutcome::OutputUnconfirmed: return Text::SourceKeptUnconfirmed;
    case EncryptOutcome::SourceChanged: return Text::SourceKeptChanged;
    case EncryptOutcome::SourceLinked: return Text::SourceKeptLinked;
    case EncryptOutcome::SourceNotRemovable: return Text::SourceKeptNotPermitted;
    case EncryptOutcome::SourceIsPasswordFile: return Text::SourceKeptPasswordFile;
    case EncryptOutcome::SourceIsLink: return Text::SourceKeptLink;
    case EncryptOutcome::SourceLinkedTo: return Text::SourceKeptLinkedTo;
    case EncryptOutcome::SourceInterrupted: return Text::SourceKeptInterrupted;
  }
  // Reached only for a value none of the cases lists, such as one cast from an integer; it falls
  // back on the encrypted file's write failure.
  return Text::WriteEncryptedFailed;
}

std::optional<Text> FailureText(DecryptOutcome outcome) {
  switch (outcome) {
    case DecryptOutcome::Written:
    // Decrypting passes on either Written or Verified, since its checks report Verified before
    // anything is named, so both give no text.
    case DecryptOutcome::Verified: return std::nullopt;
    // The source here is the encrypted file, hence the text for opening one.
    case DecryptOutcome::SourceUnopenable: return Text::OpenEncryptedFailed;
    case DecryptOutcome::NotEncrypted: return Text::NotEncrypted;
    case DecryptOutcome::NewerFormat: return Text::NewerFormat;
    case DecryptOutcome::CostRefused: return Text::CostRefused;
    // A strong file opened with keys that carry no UTF-8 bytes, as PasswordKeys::WithStrongBytes
    // describes, ends here.
    case DecryptOutcome::PasswordNotUtf8: return Text::PasswordNotUtf8;
    case DecryptOutcome::KeyNotDerived: return Text::KeyNotDerived;
    case DecryptOutcome::WrongPassword: return Text::WrongPassword;
    case DecryptOutcome::ContentTampered: return Text::ContentTampered;
    case DecryptOutcome::TargetIsSource: return Text::TargetIsSource;
    // The decrypted file has no message of its own for a failed creation;
    // to the user both are the same failed write.
    case DecryptOutcome::TargetNotCreated:
    case DecryptOutcome::TargetWriteFailed: return Text::WriteDecryptedFailed;
    case DecryptOutcome::TargetExists: return Text::TargetExists;
    case DecryptOutcome::TargetNotRegular: return Text::TargetNotRegular;
    case DecryptOutcome::TargetTaken: return Text::TargetTaken;
    case DecryptOutcome::Stopped: return Text::CancelledNothingLeft;
    case DecryptOutcome::TooLarge: return Text::TooLarge;
    case DecryptOutcome::SpoolFailed: return Text::SpoolFailed;
    case DecryptOutcome::OutputUnsettled: return Text::SourceKeptUnsettled;
    case DecryptOutcome::SpoolFolderMissing: return Text::SpoolFolderMissing;
    case DecryptOutcome::SpoolNotAFolder: return Text::SpoolNotAFolder;
    case DecryptOutcome::SpoolNotWritable: return Text::SpoolNotWritable;
    case DecryptOutcome::OutputUnconfirmed: return Text::SourceKeptUnconfirmed;
    case DecryptOutcome::SourceChanged: return Text::SourceKeptChanged;
    case DecryptOutcome::SourceLinked: return Text::SourceKeptLinked;
    case DecryptOutcome::SourceNotRemovable: return Text::SourceKeptNotPermitted;
    case DecryptOutcome::SourceIsPasswordFile: return Text::SourceKeptPasswordFile;
    case DecryptOutcome::SourceIsLink: return Text::SourceKeptLink;
    case DecryptOutcome::SourceLinkedTo: return Text::SourceKeptLinkedTo;
    case DecryptOutcome::SourceInterrupted: return Text::SourceKeptInterrupted;
  }
  // As above, only an unlisted value gets here, and it reads as a failed write of the decrypted
  // file.
  return Text::WriteDecryptedFailed;
}

}  // namespace zorvanel
