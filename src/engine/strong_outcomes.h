// How the strong format's results read as the outcomes of encrypting and
// decrypting, for files and streams alike.
#pragma once

#include "engine/vocabulary.h"
#include "strong/strong_reader.h"
#include "strong/strong_writer.h"

namespace zorvanel {

// Maps a strong write's result; a value outside the listed cases reads as TargetWriteFailed, the
// last return below.
[[nodiscard]] inline EncryptOutcome ToEncryptOutcome(StrongWriteResult result) {
  switch (result) {
    case StrongWriteResult::Written: return EncryptOutcome::Written;
    case StrongWriteResult::SourceReadFailed: return EncryptOutcome::SourceUnreadable;
    case StrongWriteResult::TargetWriteFailed: return EncryptOutcome::TargetWriteFailed;
    case StrongWriteResult::Stopped: return EncryptOutcome::Stopped;
  }
  return EncryptOutcome::TargetWriteFailed;
}

// Good reads as Verified, the outcome the engine takes for checks passed; NoMemory reads as
// KeyNotDerived, and Damaged as ContentTampered, which any unlisted value also reads as.
[[nodiscard]] inline DecryptOutcome ToDecryptOutcome(StrongCheck check) {
  switch (check) {
    case StrongCheck::Good: return DecryptOutcome::Verified;
    // A missing strong marker reads as NotEncrypted.
    case StrongCheck::NotStrong: return DecryptOutcome::NotEncrypted;
    case StrongCheck::NewerVersion: return DecryptOutcome::NewerFormat;
    case StrongCheck::CostRefused: return DecryptOutcome::CostRefused;
    case StrongCheck::WrongPassword: return DecryptOutcome::WrongPassword;
    case StrongCheck::Damaged: return DecryptOutcome::ContentTampered;
    case StrongCheck::NoMemory: return DecryptOutcome::KeyNotDerived;
    case StrongCheck::Stopped: return DecryptOutcome::Stopped;
  }
  return DecryptOutcome::ContentTampered;
}

}  // namespace zorvanel
