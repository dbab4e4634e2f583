// ProgressState: what a running job and its progress window share. The job
// writes its latest status here from its own thread and never waits; the
// window, on its front end's UI thread, looks at it a few times a second, and
// the window's Cancel is read back the same way. SharedJobProgress is the
// job's side of it; every front end's progress window reads the other.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "app/progress_policy.h"
#include "app/progress_view.h"
#include "jobs/job_progress.h"

namespace zorvanel {

class ProgressState {
 public:
  using Clock = std::chrono::steady_clock;

  void Working(const JobStatus& status);
  void Idle();
  // The latest status and since when the job has worked without a pause;
  // nothing while it is idle.
  [[nodiscard]] std::optional<std::pair<JobStatus, Clock::time_point>> Latest();
  // The job's part of a look at now: ended, failed, how long it has worked;
  // the window fills in what it shows.
  [[nodiscard]] ProgressLook Look(Clock::time_point now);

  void Cancel() { cancelled_ = true; }
  [[nodiscard]] bool Cancelled() const { return cancelled_; }
  // The job has failed and tells the user why; it ends once the user has read it.
  void Fail() { failed_ = true; }
  [[nodiscard]] bool Failed() const { return failed_; }
  void End() { ended_ = true; }
  [[nodiscard]] bool Ended() const { return ended_; }

 private:
  std::mutex mutex_;
  std::optional<JobStatus> status_;
  Clock::time_point workingSince_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> failed_{false};
  std::atomic<bool> ended_{false};
};

// What a progress window shows of its own, for a look at its job.
struct WindowShows {
  bool shown;
  bool everShown;
  bool failureShown;
};

// One look of a progress window at its job, the same for both toolkits: the
// view brought up to date with the latest status, and the step to draw
// (ProgressPolicy).
[[nodiscard]] ProgressStep LookAt(ProgressState& state, ProgressView& view, WindowShows shows);

// The job's side: dropping it tells the window that the job has ended.
class SharedJobProgress final : public JobProgress {
 public:
  explicit SharedJobProgress(std::shared_ptr<ProgressState> state) : state_(std::move(state)) {}
  ~SharedJobProgress() override { state_->End(); }
  SharedJobProgress(const SharedJobProgress&) = delete;
  SharedJobProgress& operator=(const SharedJobProgress&) = delete;

  void Working(const JobStatus& status) override { state_->Working(status); }
  void Idle() override { state_->Idle(); }
  void Failed() override { state_->Fail(); }
  bool CancelRequested() override { return state_->Cancelled(); }

 private:
  std::shared_ptr<ProgressState> state_;
};

}  // namespace zorvanel
