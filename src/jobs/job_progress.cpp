/*
 * Ends a job's display: Failed keeps it showing failure, any other end destroys it, and a null
 * display is ignored.
 */
#include "jobs/job_progress.h"

namespace zorvanel {

void EndProgress(std::unique_ptr<JobProgress>& display, WorkEnd end) {
  if (display == nullptr) return;
  if (end == WorkEnd::Failed) return display->Failed();
  display.reset();
}

}  // namespace zorvanel
