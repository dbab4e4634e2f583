#include "jobs/stage_progress.h"

namespace zorvanel {

// The display first hears of the stage from the Advanced with done 0 that
// follows, which brings the total.
void StageProgress::Started() {
  if (caption_ != nullptr) caption_->Started();
}

void StageProgress::DerivingKey() {
  JobStatus deriving = status_;
  deriving.stage = JobStage::DerivingKey;
  deriving.bytesDone = 0;
  deriving.bytesTotal = 0;
  display_.Working(deriving);
}

void StageProgress::Advanced(std::int64_t done, std::int64_t total) {
  if (caption_ != nullptr) caption_->Advanced(done, total);
  status_.bytesDone = done;
  status_.bytesTotal = total;
  display_.Working(status_);
}

}  // namespace zorvanel
