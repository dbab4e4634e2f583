// ProgressView: what a job's progress window shows, worked out from the job's
// latest status and the clock: the stage word, the file (n of N for several),
// the percent, and the speed with the time left. Kept apart from any toolkit
// so that every desktop's progress window shows the same.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "jobs/job_progress.h"
#include "texts/texts.h"

namespace zorvanel {

class ProgressView {
 public:
  using Clock = std::chrono::steady_clock;

  // The job's status as seen at `now`. The speed is measured from the first
  // status of a stage; a new stage, or bytes counted afresh, starts it again.
  void Update(const JobStatus& status, Clock::time_point now);

  [[nodiscard]] int Percent() const;
  [[nodiscard]] std::string Title(Language language) const;
  [[nodiscard]] std::string FileLine(Language language) const;
  // "12.5 MB/秒，剩余 0:42", or that the time left is being estimated.
  [[nodiscard]] std::string Detail(Language language) const;

 private:
  // Bytes a second since the stage began; nothing until that says enough.
  [[nodiscard]] double Speed() const;

  JobStatus status_;
  bool measuring_ = false;
  Clock::time_point since_;
  std::int64_t bytesAtStart_ = 0;
  Clock::time_point now_;
};

// Seconds as m:ss, or h:mm:ss from an hour on.
[[nodiscard]] std::string ClockText(std::int64_t seconds);

}  // namespace zorvanel
