// How a payload write's result reads as the outcome of encrypting, for a
// file and for a stream alike.
#pragma once

#include "engine/file_encryption.h"
#include "payload/payload_writer.h"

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

}  // namespace zorvanel
