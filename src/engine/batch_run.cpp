#include "engine/batch_run.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/outcome_texts.h"
#include "engine/run_outputs.h"

namespace zorvanel {
namespace {

// Turns one file's progress into the run's.
class RunProgress final : public ProgressListener {
 public:
  RunProgress(BatchObserver& observer, BatchProgress& progress) : observer_(observer), progress_(progress) {}

  void StartFile(std::int64_t size) {
    fileStart_ = progress_.bytesDone;
    fileSize_ = size;
  }
  void Advanced(std::int64_t done, std::int64_t) override {
    progress_.bytesDone = fileStart_ + std::min(done, fileSize_);
    observer_.Advanced(progress_);
  }
  bool StopRequested() override { return observer_.StopRequested(); }
  void FinishFile() {
    progress_.bytesDone = fileStart_ + fileSize_;
    ++progress_.filesDone;
    observer_.Advanced(progress_);
  }

 private:
  BatchObserver& observer_;
  BatchProgress& progress_;
  std::int64_t fileStart_ = 0;
  std::int64_t fileSize_ = 0;
};

class Runner {
 public:
  Runner(const BatchPlan& plan, std::string_view password, Files& files, Folders& folders,
         const PathConventions& conventions, BatchObserver& observer)
      : plan_(plan), password_(password), files_(files), folders_(folders), conventions_(conventions),
        observer_(observer), progressListener_(observer, progress_), outputs_(folders) {}

  BatchTally Run() {
    if (plan_.targetFolderRefusal) return tally_;
    for (const std::string& folder : plan_.leftOut) observer_.LeftOut(folder);
    for (const BatchItem& item : plan_.items) {
      if (item.refusal) report(item, *item.refusal);
      else addToProgress(item);
    }
    for (const BatchItem& item : plan_.items) {
      if (item.refusal) continue;
      report(item, observer_.StopRequested() ? stoppedOutcome() : runOne(item));
    }
    return tally_;
  }

 private:
  void addToProgress(const BatchItem& item) {
    progress_.bytesTotal += item.size;
    ++progress_.filesTotal;
  }

  void report(const BatchItem& item, const ItemOutcome& outcome) {
    if (Succeeded(outcome)) ++tally_.done;
    else ++tally_.failed;
    observer_.Finished(item, outcome);
  }

  ItemOutcome runOne(const BatchItem& item) {
    progressListener_.StartFile(item.size);
    const ItemOutcome outcome = work(item);
    progressListener_.FinishFile();
    return outcome;
  }

  ItemOutcome work(const BatchItem& item) {
    switch (plan_.kind) {
      case BatchKind::Encrypt:
        return EncryptFileTo(files_, item.source, item.target, password_, &progressListener_, rules());
      case BatchKind::Decrypt:
        return DecryptFileTo(files_, item.source, item.target, password_, &progressListener_, rules());
      case BatchKind::Verify: return VerifyFile(files_, item.source, password_, &progressListener_);
    }
    return DecryptOutcome::SourceUnopenable;
  }

  [[nodiscard]] ItemOutcome stoppedOutcome() const {
    if (plan_.kind == BatchKind::Encrypt) return EncryptOutcome::Stopped;
    return DecryptOutcome::Stopped;
  }

  [[nodiscard]] OutputRules rules() {
    return OutputRules{.policy = plan_.replaceExisting ? TargetPolicy::MayReplace : TargetPolicy::CreateOnly,
                       .folders = FolderRule::MakeMissing,
                       .run = &outputs_};
  }

  const BatchPlan& plan_;
  std::string_view password_;
  Files& files_;
  Folders& folders_;
  const PathConventions& conventions_;
  BatchObserver& observer_;
  BatchProgress progress_;
  RunProgress progressListener_;
  BatchTally tally_;
  RunOutputs outputs_;
};

}  // namespace

bool Succeeded(const ItemOutcome& outcome) {
  if (std::holds_alternative<PlanRefusal>(outcome)) return false;
  if (const auto* encrypted = std::get_if<EncryptOutcome>(&outcome)) return *encrypted == EncryptOutcome::Written;
  const DecryptOutcome decrypted = std::get<DecryptOutcome>(outcome);
  return decrypted == DecryptOutcome::Written || decrypted == DecryptOutcome::Verified;
}

bool Stopped(const ItemOutcome& outcome) {
  if (const auto* encrypted = std::get_if<EncryptOutcome>(&outcome)) return *encrypted == EncryptOutcome::Stopped;
  if (const auto* decrypted = std::get_if<DecryptOutcome>(&outcome)) return *decrypted == DecryptOutcome::Stopped;
  return false;
}

std::optional<Text> FailureText(const ItemOutcome& outcome, BatchKind kind) {
  if (const auto* encrypted = std::get_if<EncryptOutcome>(&outcome)) return FailureText(*encrypted);
  if (const auto* decrypted = std::get_if<DecryptOutcome>(&outcome)) return FailureText(*decrypted);
  switch (std::get<PlanRefusal>(outcome)) {
    case PlanRefusal::SourceMissing:
      return kind == BatchKind::Encrypt ? Text::FileMissing : Text::OpenEncryptedFailed;
    case PlanRefusal::FolderUnreadable: return Text::FolderUnreadable;
    case PlanRefusal::FolderNotEnterable: return Text::FolderNotEnterable;
    case PlanRefusal::PathTooLong: return Text::PathTooLong;
    case PlanRefusal::TargetIsSource: return Text::TargetIsSource;
    case PlanRefusal::TargetTaken: return Text::TargetTaken;
    case PlanRefusal::TargetExists: return Text::TargetExists;
  }
  return Text::TargetExists;
}

Text RefusalText(TargetFolderRefusal refusal) {
  switch (refusal) {
    case TargetFolderRefusal::IsSourceFolder: return Text::TargetFolderIsSource;
    case TargetFolderRefusal::NotAFolder: return Text::TargetFolderNotFolder;
    case TargetFolderRefusal::Unwritable: return Text::TargetFolderUnwritable;
  }
  return Text::TargetFolderUnwritable;
}

BatchTally RunBatch(const BatchPlan& plan, std::string_view password, Files& files, Folders& folders,
                    const PathConventions& conventions, BatchObserver& observer) {
  return Runner(plan, password, files, folders, conventions, observer).Run();
}

}  // namespace zorvanel
