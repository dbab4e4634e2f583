// ProgressListener: told how far a job has come through a file's content.
#pragma once

#include <cstdint>

namespace zorvanel {

class ProgressListener {
 public:
  virtual ~ProgressListener() = default;
  // Once, on the job's thread, when every check before the content passed
  // (the marker and the password when decrypting) and the output, if any,
  // exists: the work on the content begins. A window shows its progress word
  // from here on.
  virtual void Started() {}
  // On the job's thread, before a key derivation of the strong format (it
  // may take seconds; a key the process derived already is not derived
  // again, and then this is not called). Started or the outcome follows when
  // it is done; a stop asked meanwhile takes effect when it returns.
  virtual void DerivingKey() {}
  // done and total count content bytes; called from the job's thread. The
  // first call, with done 0, comes after Started and before any content moves.
  virtual void Advanced(std::int64_t done, std::int64_t total) = 0;
  // Asked on the job's thread each time content has moved on: true stops the
  // work there (the user cancelled). What was begun is then discarded as on
  // a failure, and the outcome says it was stopped.
  [[nodiscard]] virtual bool StopRequested() { return false; }
};

}  // namespace zorvanel
