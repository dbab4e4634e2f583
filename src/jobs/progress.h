// ProgressListener: told how far a job has come through a file's content.
#pragma once

#include <cstdint>

namespace zorvanel {

class ProgressListener {
 public:
  virtual ~ProgressListener() = default;
  // done and total count content bytes; called from the job's thread. The
  // first call, with done 0, comes once the output exists and before any
  // content moves, so a listener can show that the work has begun.
  virtual void Advanced(std::int64_t done, std::int64_t total) = 0;
};

}  // namespace zorvanel
