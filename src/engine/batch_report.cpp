/*
 * Reports a run's files to the observer in the plan's order, under one mutex, whatever order the
 * workers finish in, and keeps the run's state. Finish stores each outcome by index and reports
 * the unbroken run of outcomes that starts at reported_. Once the run has stopped, FinishCancelled
 * or TellInterrupted reports the rest. Start and StopRequested both go through RunningLocked, so
 * whichever first sees the observer ask to stop fixes the state as Cancelling.
 */
#include "engine/batch_report.h"

#include <utility>

namespace zorvanel {

BatchReport::BatchReport(BatchObserver& observer, BatchKind kind, std::vector<const BatchItem*> files)
    : kind_(kind), files_(std::move(files)), observer_(&observer), outcomes_(files_.size()) {
  // bytesTotal sums only the files run, since refused items never enter files_.
  for (const BatchItem* item : files_) progress_.bytesTotal += item->size;
  progress_.filesTotal = files_.size();
}

void BatchReport::LeftOut(const std::string& folder) {
  const MutexLock lock(mutex_);
  observer_->LeftOut(folder);
}

void BatchReport::Refused(const BatchItem& item, PlanRefusal refusal) {
  const MutexLock lock(mutex_);
  ReportLocked(item, refusal);
}

bool BatchReport::Start() {
  const MutexLock lock(mutex_);
  if (!RunningLocked()) return false;
  ++progress_.filesAtWork;
  return true;
}

bool BatchReport::StopRequested() {
  const MutexLock lock(mutex_);
  return !RunningLocked();
}

void BatchReport::DerivingKey() {
  const MutexLock lock(mutex_);
  if (state_ != RunState::Interrupted) observer_->DerivingKey();
}

void BatchReport::Advance(std::int64_t bytes) {
  const MutexLock lock(mutex_);
  progress_.bytesDone += bytes;
  if (state_ != RunState::Interrupted) observer_->Advanced(progress_);
}

void BatchReport::Finish(std::size_t index, const ItemOutcome& outcome, std::int64_t restOfBytes) {
  const MutexLock lock(mutex_);
  if (index < reported_) return;  // an interrupted run that has told all it will
  outcomes_[index] = outcome;
  if (state_ == RunState::Interrupted) return;  // TellInterrupted reports it
  progress_.bytesDone += restOfBytes;
  ++progress_.filesDone;
  --progress_.filesAtWork;
  observer_->Advanced(progress_);
  // Example: with files 0, 1 and 2, where 2 and then 1 finish first, their outcomes wait in
  // outcomes_. When 0 finishes, this loop reports 0, 1 and 2 and leaves reported_ at 3.
  for (; reported_ < files_.size() && outcomes_[reported_]; ++reported_) {
    ReportLocked(*files_[reported_], *outcomes_[reported_]);
    outcomes_[reported_].reset();
  }
}

void BatchReport::FinishCancelled() {
  const MutexLock lock(mutex_);
  if (state_ != RunState::Cancelling) return;
  for (; reported_ < files_.size(); ++reported_) {
    const std::optional<ItemOutcome>& outcome = outcomes_[reported_];
    // Outcomes already in keep their own result; empty slots, for files never started or stopped
    // at work, become Stopped.
    ReportLocked(*files_[reported_], outcome ? *outcome : StoppedOutcome());
  }
}

bool BatchReport::Interrupt() {
  const MutexLock lock(mutex_);
  if (state_ == RunState::Interrupted) return false;
  state_ = RunState::Interrupted;
  return true;
}

void BatchReport::TellInterrupted(const std::function<std::optional<ItemOutcome>(const BatchItem&)>& named) {
  const MutexLock lock(mutex_);
  for (; reported_ < files_.size(); ++reported_) {
    const BatchItem& item = *files_[reported_];
    // A stored outcome wins over named(), and a file neither finished nor named is not reported at
    // all.
    const std::optional<ItemOutcome> outcome = outcomes_[reported_] ? outcomes_[reported_] : named(item);
    if (outcome) ReportLocked(item, *outcome);
  }
  observer_->Interrupted();
}

BatchTally BatchReport::tally() {
  const MutexLock lock(mutex_);
  return tally_;
}

// Once asked to stop, the run stays stopped, whatever the observer says later.
bool BatchReport::RunningLocked() {
  if (state_ == RunState::Running && observer_->StopRequested()) state_ = RunState::Cancelling;
  return state_ == RunState::Running;
}

void BatchReport::ReportLocked(const BatchItem& item, const ItemOutcome& outcome) {
  // Refusals passed through Refused land here too, so the tally counts them as failed.
  if (Succeeded(outcome)) ++tally_.done;
  else ++tally_.failed;
  observer_->Finished(item, outcome);
}

ItemOutcome BatchReport::StoppedOutcome() const {
  if (kind_ == BatchKind::Encrypt) return EncryptOutcome::Stopped;
  return DecryptOutcome::Stopped;
}

}  // namespace zorvanel
