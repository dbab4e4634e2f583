// QtJobProgress: a job's side of its progress window. The job writes its
// latest status here from its own thread and never waits; the window, on the
// GUI thread, looks at it a few times a second (see ProgressWindow), and the
// window's Cancel is read back the same way.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

#include "jobs/job_progress.h"

namespace zorvanel::qt {

// What the job and its window share.
class ProgressState {
 public:
  using Clock = std::chrono::steady_clock;

  void Working(const JobStatus& status);
  void Idle();
  // The latest status and since when the job has worked without a pause;
  // nothing while it is idle.
  [[nodiscard]] std::optional<std::pair<JobStatus, Clock::time_point>> Latest();

  void Cancel() { cancelled_ = true; }
  [[nodiscard]] bool Cancelled() const { return cancelled_; }
  void End() { ended_ = true; }
  [[nodiscard]] bool Ended() const { return ended_; }

 private:
  std::mutex mutex_;
  std::optional<JobStatus> status_;
  Clock::time_point workingSince_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> ended_{false};
};

class QtJobProgress final : public JobProgress {
 public:
  explicit QtJobProgress(std::shared_ptr<ProgressState> state) : state_(std::move(state)) {}
  // The job has ended: its window closes.
  ~QtJobProgress() override { state_->End(); }

  void Working(const JobStatus& status) override { state_->Working(status); }
  void Idle() override { state_->Idle(); }
  bool CancelRequested() override { return state_->Cancelled(); }

 private:
  std::shared_ptr<ProgressState> state_;
};

}  // namespace zorvanel::qt
