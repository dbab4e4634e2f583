// BatchReport: what a run over many files tells its observer, and the run's
// one state. The files run are reported in the plan's order, whatever order
// they finish in; the observer gets one call at a time; the progress counts
// the bytes and files of the files run.
//
// A run is Running until the observer asks it to stop (Cancelling: the files
// at work stop and leave nothing, and once every worker is back the files not
// finished are reported Stopped, in order) or it is interrupted (Interrupted:
// Ctrl-C, after which the process ends: only the files finished, or whose
// output was named, are reported). It never returns to Running, and since a
// file starts only under the same lock that leaves Running, no file starts
// once the run has stopped, whichever way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/batch_run.h"
#include "platform/mutex.h"

namespace zorvanel {

enum class RunState { Running, Cancelling, Interrupted };

class BatchReport {
 public:
  // files: those of the plan that are run, in its order.
  BatchReport(BatchObserver& observer, BatchKind kind, std::vector<const BatchItem*> files);

  // Before any file runs: a folder the plan left out, a file it refused.
  void LeftOut(const std::string& folder) EXCLUDES(mutex_);
  void Refused(const BatchItem& item, PlanRefusal refusal) EXCLUDES(mutex_);

  // Counts a file as at work, unless the run has stopped (the observer is
  // asked first whether it should): then false, and the file must not start.
  [[nodiscard]] bool Start() EXCLUDES(mutex_);
  // Whether the run has stopped (the observer is asked first whether it should).
  [[nodiscard]] bool StopRequested() EXCLUDES(mutex_);
  void DerivingKey() EXCLUDES(mutex_);
  // The bytes a file at work has come through since it last told.
  void Advance(std::int64_t bytes) EXCLUDES(mutex_);
  // A file at work is done (restOfBytes: its bytes not told yet). Its outcome
  // is reported with every one after it that is in, as soon as every file
  // before it has been reported.
  void Finish(std::size_t index, const ItemOutcome& outcome, std::int64_t restOfBytes) EXCLUDES(mutex_);
  // Once every worker is back from a cancelled run: the files not reported
  // yet, in order, those never started or stopped at work as Stopped.
  void FinishCancelled() EXCLUDES(mutex_);

  // From the interruption's own thread: the run stops for good. False when
  // it was interrupted already.
  [[nodiscard]] bool Interrupt() EXCLUDES(mutex_);
  // Then, once no output can be named any more: the files finished and not
  // reported yet, and those whose output named() says was named before the
  // stop, in order; then the observer hears that the run was interrupted,
  // and nothing more after that.
  void TellInterrupted(const std::function<std::optional<ItemOutcome>(const BatchItem&)>& named) EXCLUDES(mutex_);

  [[nodiscard]] BatchTally tally() EXCLUDES(mutex_);

 private:
  [[nodiscard]] bool RunningLocked() REQUIRES(mutex_);
  void ReportLocked(const BatchItem& item, const ItemOutcome& outcome) REQUIRES(mutex_);
  [[nodiscard]] ItemOutcome StoppedOutcome() const;

  const BatchKind kind_;
  const std::vector<const BatchItem*> files_;

  Mutex mutex_;
  BatchObserver* const observer_ PT_GUARDED_BY(mutex_);
  RunState state_ GUARDED_BY(mutex_) = RunState::Running;
  // The outcomes in and not reported yet, by the files' index.
  std::vector<std::optional<ItemOutcome>> outcomes_ GUARDED_BY(mutex_);
  std::size_t reported_ GUARDED_BY(mutex_) = 0;  // the files reported, in order
  BatchProgress progress_ GUARDED_BY(mutex_);
  BatchTally tally_ GUARDED_BY(mutex_);
};

}  // namespace zorvanel
