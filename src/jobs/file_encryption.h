// File encryption and decryption from one path to another, with no window:
// the engine under the window jobs and zorvanel-cli. The output appears only
// complete (staged beside the target, renamed at the end); on any failure
// nothing is left behind and an existing target is unchanged.
#pragma once

#include <string>
#include <string_view>

#include "jobs/payload_reader.h"
#include "jobs/progress.h"
#include "platform/files.h"

namespace zorvanel {

enum class EncryptOutcome {
  Written,
  SourceMissing,      // no such file, or a folder / not a regular file
  SourceUnreadable,   // exists but cannot be opened or read
  TooLarge,           // 2^31 bytes or more
  TargetIsSource,
  TargetNotCreated,   // the target (or its temporary file) cannot be created
  TargetWriteFailed,  // a write, close or rename failed (disk full, ...)
};

// password: the bytes to digest and key with; REQUIRES non-empty.
[[nodiscard]] EncryptOutcome EncryptFileTo(Files& files, const std::string& source,
                                           const std::string& target, std::string_view password,
                                           ProgressListener* progress);

enum class DecryptOutcome {
  Written,            // or, when verifying only, verified
  SourceUnopenable,
  NotEncrypted,
  WrongPassword,
  ContentTampered,
  TargetIsSource,
  TargetNotCreated,
  TargetWriteFailed,
};

// Checks marker, password and content digest, streaming the content into
// sink (see jobs/content_sinks.h) and writing nothing. Written means verified.
[[nodiscard]] DecryptOutcome VerifyEncryptedFile(Files& files, const std::string& source, std::string_view password,
                                                 ContentSink& sink, ProgressListener* progress);

// Checks marker, password and content digest, streaming the content to a
// staged target that is renamed into place only when the digest matched.
// An empty target only verifies and writes nothing.
// allowTargetIsSource: replacing the encrypted file itself is safe here (the
// rename happens after the content was verified and written whole); callers
// that want to refuse it pass false.
[[nodiscard]] DecryptOutcome DecryptFileTo(Files& files, const std::string& source,
                                           const std::string& target, std::string_view password,
                                           bool allowTargetIsSource, ProgressListener* progress);

}  // namespace zorvanel
