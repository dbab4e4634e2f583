// StageProgress: the engine's progress through one file's content passed on
// to the caption word and to the job's progress display, and the display's
// Cancel passed back to the engine as a request to stop.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "jobs/job_progress.h"
#include "payload/progress.h"

namespace zorvanel {

class StageProgress final : public ProgressListener {
 public:
  // caption: shows the progress word (see CaptionWhileWorking), if any.
  StageProgress(JobProgress& display, ProgressListener* caption, JobStage stage, std::string file)
      : display_(display), caption_(caption) {
    status_.stage = stage;
    status_.file = std::move(file);
  }

  void Started() override;
  // The display shows the derivation as its own stage until the content moves.
  void DerivingKey() override;
  void Advanced(std::int64_t done, std::int64_t total) override;
  bool StopRequested() override { return display_.CancelRequested(); }

 private:
  JobProgress& display_;
  ProgressListener* caption_;
  JobStatus status_;
};

}  // namespace zorvanel
