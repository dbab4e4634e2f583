// BatchRun: carries out a BatchPlan. The folders left out and the refused
// files are reported first; then each file in turn goes through the file
// engine with the one password. A failure moves on to the next file and
// loses nothing. Output folders are made only when an output is named in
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
#include "engine/file_encryption.h"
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
};

class BatchObserver {
 public:
  virtual ~BatchObserver() = default;
  // From the run's thread while content moves, and after each file.
  virtual void Advanced(const BatchProgress& progress) = 0;
  // Once per file of the plan, in the order reported.
  virtual void Finished(const BatchItem& item, const ItemOutcome& outcome) = 0;
  // Once per folder of BatchPlan::leftOut, before any file.
  virtual void LeftOut(const std::string& folder) = 0;
  // Asked as content moves and before each file: true stops the run. The
  // file at work then leaves nothing, and it and every file not begun are
  // reported with the outcome Stopped; the files finished before stay.
  [[nodiscard]] virtual bool StopRequested() { return false; }
};

struct BatchTally {
  std::size_t done = 0;
  std::size_t failed = 0;
};

// password: the bytes to key with; REQUIRES non-empty, and a plan without
// a targetFolderRefusal (such a plan runs nothing).
BatchTally RunBatch(const BatchPlan& plan, std::string_view password, Files& files, Folders& folders,
                    const PathConventions& conventions, BatchObserver& observer);

}  // namespace zorvanel
