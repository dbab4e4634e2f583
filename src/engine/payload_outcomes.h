// How the payload's results and the naming of an output read as the outcomes
// of encrypting and decrypting, one reading for files and streams alike.
#pragma once

#include "engine/vocabulary.h"
#include "payload/payload_reader.h"
#include "payload/payload_writer.h"
#include "platform/files.h"

namespace zorvanel {

[[nodiscard]] inline EncryptOutcome ToEncryptOutcome(StreamResult result) {
  switch (result) {
    case StreamResult::Written: return EncryptOutcome::Written;
    case StreamResult::SourceReadFailed: return EncryptOutcome::SourceUnreadable;
    case StreamResult::TargetWriteFailed: return EncryptOutcome::TargetWriteFailed;
    case StreamResult::TooLarge: return EncryptOutcome::TooLarge;
    case StreamResult::Stopped: return EncryptOutcome::Stopped;
  }
  return EncryptOutcome::TargetWriteFailed;
}

[[nodiscard]] inline DecryptOutcome ToDecryptOutcome(PayloadCheck check) {
  switch (check) {
    case PayloadCheck::Good: return DecryptOutcome::Verified;
    case PayloadCheck::NotEncrypted: return DecryptOutcome::NotEncrypted;
    case PayloadCheck::WrongPassword: return DecryptOutcome::WrongPassword;
    case PayloadCheck::ContentTampered: return DecryptOutcome::ContentTampered;
    case PayloadCheck::Stopped: return DecryptOutcome::Stopped;
  }
  return DecryptOutcome::ContentTampered;
}

// What naming the finished output came to, as either engine's outcome.
template <typename Outcome>
[[nodiscard]] Outcome OutcomeOf(Publication publication) {
  switch (publication) {
    case Publication::Published: return Outcome::Written;
    case Publication::TargetExists: return Outcome::TargetExists;
    case Publication::TargetNotRegular: return Outcome::TargetNotRegular;
    case Publication::Failed: return Outcome::TargetWriteFailed;
  }
  return Outcome::TargetWriteFailed;
}

}  // namespace zorvanel
