// The engine's vocabulary: the rules an output is staged and named by, and
// the outcomes of encrypting and decrypting. Every flow of the engine (files,
// streams, either format, runs over many files) and every caller speaks these
// words, so they stand apart from any one flow and include none of them.
#pragma once

#include <optional>
#include <set>

#include "engine/staged_output.h"
#include "platform/files.h"

namespace zorvanel {

// Whether the output may take the place of a file already at the target.
// Either way a target that is not a regular file (a folder, a device, a
// pipe) is refused before any work, and without MayReplace a file that
// appears at the target while the job runs makes it fail, untouched.
enum class TargetPolicy { CreateOnly, MayReplace };

class RunOutputs;

// Whether decrypting may write over the encrypted file itself. It is safe
// (the rename comes after the content was verified and written whole), and
// the windows allow it once the user confirmed the save dialog; the command
// line and the runs over many files refuse it.
enum class SourceAsTarget { Refused, Allowed };

// How an output is staged and named.
struct OutputRules {
  TargetPolicy policy = TargetPolicy::MayReplace;
  SourceAsTarget sourceAsTarget = SourceAsTarget::Refused;
  FolderRule folders = FolderRule::MustExist;
  // The outputs of the run this one belongs to, which it may never replace
  // (see jobs/run_outputs.h); none for a job on its own.
  RunOutputs* run = nullptr;
  // Remove the source once its output is named, on the disk and read back
  // the same (see engine/source_removal_step.h). REQUIRES: the source is
  // never the target.
  bool removeSource = false;
  // The file the password was read from, where it is one: with
  // removeSource it is worked on when it is a source, but never removed.
  std::optional<FileIdentity> passwordFile = std::nullopt;
  // The files that links among the run's sources point to: never removed
  // either, since the link stays (see platform/source_removal.h); none for
  // a job on its own.
  const std::set<FileIdentity>* linkedFiles = nullptr;
  // With CreateOnly: the caller has looked at the target already and found
  // nothing there (a run's plan refuses every target it finds taken), so
  // the look before the work is not made again. Anything that appears there
  // meanwhile is refused all the same, by the naming, which never replaces
  // under CreateOnly (TargetExists, or TargetTaken for an output of the run).
  bool targetSeenMissing = false;
};

enum class EncryptOutcome {
  Written,
  SourceMissing,      // no such file, or a folder / not a regular file
  SourceUnreadable,   // exists but cannot be opened or read
  TooLarge,           // 2^31 bytes or more (the compatible format only)
  KeyNotDerived,      // the strong format's key derivation could not have its memory
  TargetIsSource,
  TargetNotCreated,   // the output cannot be staged there (missing folder, a name too long, ...)
  TargetWriteFailed,  // a write, close or rename failed (disk full, ...)
  TargetExists,       // and the policy was CreateOnly
  TargetNotRegular,   // a folder, device, pipe... is never replaced
  TargetTaken,        // another output of the same run has that name
  SpoolFailed,        // a stream's spool has no room
  SpoolFolderMissing,  // the spool's folder ($TMPDIR) does not exist
  SpoolNotAFolder,     // it is a file
  SpoolNotWritable,    // it may not be written
  // The output is written, but the source asked to be removed stays:
  OutputUnsettled,     // the output could not be flushed to the disk
  OutputUnconfirmed,   // the output did not read back the same
  SourceChanged,       // the source changed during the run, or its name now names another file
  SourceLinked,        // the source has other hard links
  SourceNotRemovable,  // the system refused the removal
  SourceIsPasswordFile,  // the source is the file the password was read from
  SourceIsLink,          // the source was named through a symbolic link: neither it nor its file goes
  SourceLinkedTo,        // a link among the run's sources points to the source
  SourceInterrupted,     // the run was interrupted before the source was removed
  Stopped,            // the progress listener asked to stop; nothing was left
};

enum class DecryptOutcome {
  Written,
  // Every check made passed and nothing was written: what verifying ends
  // with, and inside the engine the word for a check passed on the way to an
  // output (which is Written only once it is named).
  Verified,
  SourceUnopenable,
  NotEncrypted,
  NewerFormat,      // a strong file of a version (or key derivation) this build does not know
  CostRefused,      // a strong file asking more (or less) of the key derivation than a reader takes
  PasswordNotUtf8,  // a strong file, and the password's text is not UTF-8 (a password file's line)
  KeyNotDerived,    // the strong format's key derivation could not have its memory
  WrongPassword,
  ContentTampered,  // also: a strong file cut short, with a changed chunk, or bytes after its end
  TargetIsSource,
  TargetNotCreated,
  TargetWriteFailed,
  TargetExists,
  TargetNotRegular,
  TargetTaken,
  TooLarge,     // a stream longer than any encrypted file
  SpoolFailed,  // a stream's spool has no room
  SpoolFolderMissing,  // the spool's folder ($TMPDIR) does not exist
  SpoolNotAFolder,     // it is a file
  SpoolNotWritable,    // it may not be written
  // The output is written, but the source asked to be removed stays:
  OutputUnsettled,
  OutputUnconfirmed,
  SourceChanged,
  SourceLinked,
  SourceNotRemovable,
  SourceIsPasswordFile,
  SourceIsLink,
  SourceLinkedTo,
  SourceInterrupted,
  Stopped,            // the progress listener asked to stop; nothing was left
};

}  // namespace zorvanel
