/*
 * The status and its start time share a mutex; the cancel, fail and end flags are atomics that are
 * read without it.
 */
#include "app/progress_state.h"

namespace zorvanel {

void ProgressState::Working(const JobStatus& status) {
  const std::lock_guard lock(mutex_);
  // The clock restarts only after an idle spell, so an unbroken run of statuses counts from its
  // first one.
  if (!status_) workingSince_ = Clock::now();
  status_ = status;
}

void ProgressState::Idle() {
  const std::lock_guard lock(mutex_);
  status_.reset();
}

std::optional<std::pair<JobStatus, ProgressState::Clock::time_point>> ProgressState::Latest() {
  const std::lock_guard lock(mutex_);
  if (!status_) return std::nullopt;
  return std::make_pair(*status_, workingSince_);
}

ProgressLook ProgressState::Look(Clock::time_point now) {
  ProgressLook look;
  look.ended = Ended();
  look.failed = Failed();
  const std::lock_guard lock(mutex_);
  if (status_) look.workingFor = now - workingSince_;
  return look;
}

ProgressStep LookAt(ProgressState& state, ProgressView& view, WindowShows shows) {
  const auto now = ProgressState::Clock::now();
  ProgressLook look = state.Look(now);
  look.shown = shows.shown;
  look.everShown = shows.everShown;
  look.failureShown = shows.failureShown;
  // The view is updated even while the window is hidden, so its speed measurement is already
  // running when the window shows.
  if (const auto latest = state.Latest()) view.Update(latest->first, now);
  return NextProgressStep(look);
}

}  // namespace zorvanel
