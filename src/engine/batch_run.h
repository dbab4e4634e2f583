// BatchRun: carries out a BatchPlan. The folders left out and the refused
// files are reported first; then the files go through the file engine with
// the one password, several side by side (one per core, their content
// buffers under one memory budget: the scheduler, engine/batch_workers.h),
// and are reported in the order of the plan, whatever order they finish in
// (the report, engine/batch_report.h, which also keeps the run's state). A
// failure moves on to the next file and loses nothing. Interrupted (Ctrl-C,
// see platform/unfinished_files.h), the run starts no more files, names no
// more outputs, reports every file it finished, in the order of the plan,
// and leaves nothing of the others. Output folders are made only when an output is named in
// them (see Files::StageMakingFolders), so a run that wrote nothing, failed
// or was interrupted has made no folder and never removes one; and no output
// of the run takes the place of another (see jobs/run_outputs.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/batch_plan.h"
#include "engine/password_keys.h"
#include "engine/vocabulary.h"
#include "texts/texts.h"

namespace zorvanel {

// Verifying gives a DecryptOutcome too (Verified).
using ItemOutcome = std::variant<PlanRefusal, EncryptOutcome, DecryptOutcome>;

[[nodiscard]] bool Succeeded(const ItemOutcome& outcome);
// Whether the file was left undone because the run was asked to stop.
[[nodiscard]] bool Stopped(const ItemOutcome& outcome);
// The message for a failed file; nothing on success.
[[nodiscard]] std::optional<Text> FailureText(const ItemOutcome& outcome, BatchKind kind);
// The message for a target folder the run was refused for.
[[nodiscard]] Text RefusalText(TargetFolderRefusal refusal);

struct BatchProgress {
  std::int64_t bytesDone = 0;
  std::int64_t bytesTotal = 0;  // of the files that are run
  std::size_t filesDone = 0;
  std::size_t filesTotal = 0;
  std::size_t filesAtWork = 0;  // started and not yet finished, side by side
};

class BatchObserver {
 public:
  virtual ~BatchObserver() = default;
  // Calls come from the run's threads, one at a time, each seeing what the
  // calls before it did.
  // While content moves, and after each file.
  virtual void Advanced(const BatchProgress& progress) = 0;
  // Once per file of the plan, in the order reported (the plan's order for
  // the files run); on an interruption only the files finished.
  virtual void Finished(const BatchItem& item, const ItemOutcome& outcome) = 0;
  // Before a key derivation of the strong format (seconds; one at a time).
  virtual void DerivingKey() {}
  // Once per folder of BatchPlan::leftOut, before any file.
  virtual void LeftOut(const std::string& folder) = 0;
  // Asked before each file starts and as content moves: true stops the run.
  // No file starts after it; the files at work leave nothing, and they and
  // every file not begun are reported, in the plan's order, with the outcome
  // Stopped; the files finished before stay and are reported as they ended.
  [[nodiscard]] virtual bool StopRequested() { return false; }
  // After the last Finished of an interrupted run, right before the process ends.
  virtual void Interrupted() {}
};

struct BatchTally {
  std::size_t done = 0;
  std::size_t failed = 0;
};

// password: the bytes to key with (encrypting uses its own bytes only, or in
// the strong format its strongBytes, with one salt and one key derivation
// for the whole run; decrypting and verifying find each file's format and
// try the older spelling too where it has one); REQUIRES non-empty,
// and a plan without a targetFolderRefusal (such a plan runs nothing).
BatchTally RunBatch(const BatchPlan& plan, const PasswordKeys& password, Files& files, Folders& folders,
                    const PathConventions& conventions, BatchObserver& observer);

}  // namespace zorvanel
