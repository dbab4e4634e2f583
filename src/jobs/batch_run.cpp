/*
 * Runs a planned batch of encrypt, decrypt or verify items and reports an outcome for each one.
 * Runner walks the plan twice. The first pass reports every refused item at once and totals the
 * size and count of the rest. The second pass runs the remaining items in plan order. RunProgress
 * maps each file's progress onto the run's byte count, so that each file starts where the one
 * before it ended. Target folders are made as items need them, and those this run made are removed
 * at the end if they are left empty. An item counts as done only when its outcome is Written.
 */
#include "jobs/batch_run.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "jobs/outcome_texts.h"

namespace zorvanel {
namespace {

// Turns one file's progress into the run's.
class RunProgress final : public ProgressListener {
 public:
  RunProgress(BatchObserver& observer, BatchProgress& progress) : observer_(observer), progress_(progress) {}

  // Records where this file starts in the run's byte total; the file's own progress is then added
  // on top of that start.
  void StartFile(std::int64_t size) {
    fileStart_ = progress_.bytesDone;
    fileSize_ = size;
  }
  void Advanced(std::int64_t done, std::int64_t) override {
    // Clamping to the planned size keeps one file from running into the next file's share. For
    // example, start 100, size 50 and done 70 give 150.
    progress_.bytesDone = fileStart_ + std::min(done, fileSize_);
    observer_.Advanced(progress_);
  }
  void FinishFile() {
    // Set to the planned end whether the file succeeded or not, so a failed or stopped file still
    // moves the run on by its full size.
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
        observer_(observer), progressListener_(observer, progress_) {}

  BatchTally Run() {
    for (const BatchItem& item : plan_.items) {
      // Refusals are reported before any work is done, and only unrefused items add to the totals,
      // so the totals match what the second pass runs.
      if (item.refusal) report(item, *item.refusal);
      else addToProgress(item);
    }
    for (const BatchItem& item : plan_.items) {
      if (!item.refusal) report(item, runOne(item));
    }
    removeFoldersLeftEmpty();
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
        // A folder that cannot be made fails only this item; the loop in Run goes on to the next
        // one.
        if (!makeFolders(item)) return EncryptOutcome::TargetNotCreated;
        return EncryptFileTo(files_, item.source, item.target, password_, &progressListener_, policy());
      case BatchKind::Decrypt:
        if (!makeFolders(item)) return DecryptOutcome::TargetNotCreated;
        return DecryptFileTo(files_, item.source, item.target, password_, /*allowTargetIsSource=*/false,
                             &progressListener_, policy());
      case BatchKind::Verify:
        // Verifying passes an empty target and makes no folders.
        return DecryptFileTo(files_, item.source, std::string(), password_, false, &progressListener_);
    }
    return DecryptOutcome::SourceUnopenable;
  }

  [[nodiscard]] TargetPolicy policy() const {
    return plan_.replaceExisting ? TargetPolicy::MayReplace : TargetPolicy::CreateOnly;
  }

  // The target folder and the folders under it that hold the output; those
  // made here are remembered so that empty ones can go again.
  bool makeFolders(const BatchItem& item) {
    std::string folder = plan_.targetFolder;
    if (!makeFolder(folder)) return false;
    for (const std::string& name : item.subFolders) {
      folder = JoinPath(folder, name, conventions_);
      if (!makeFolder(folder)) return false;
    }
    return true;
  }

  bool makeFolder(const std::string& folder) {
    // known_ holds the folders already checked, so each folder is looked at or made only once per
    // run. An empty path, meaning no target folder, counts as present.
    if (folder.empty() || known_.contains(folder)) return true;
    const bool existed = folders_.Facts(folder).kind == PathKind::Folder;
    if (!existed && !folders_.Make(folder)) return false;
    known_.insert(folder);
    // Only folders this run created go into made_, so a folder that existed before the run is
    // never removed.
    if (!existed) made_.push_back(folder);
    return true;
  }

  // Innermost first; a folder that holds anything stays.
  void removeFoldersLeftEmpty() {
    // Walking in reverse order of making puts subfolders before their parents, so a parent left
    // empty by its child's removal can go as well.
    for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder) folders_.RemoveEmpty(*folder);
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
  std::set<std::string> known_;
  std::vector<std::string> made_;
};

}  // namespace

bool Succeeded(const ItemOutcome& outcome) {
  if (std::holds_alternative<PlanRefusal>(outcome)) return false;
  if (const auto* encrypted = std::get_if<EncryptOutcome>(&outcome)) return *encrypted == EncryptOutcome::Written;
  return std::get<DecryptOutcome>(outcome) == DecryptOutcome::Written;
}

std::optional<Text> FailureText(const ItemOutcome& outcome, BatchKind kind) {
  if (const auto* encrypted = std::get_if<EncryptOutcome>(&outcome)) return FailureText(*encrypted);
  if (const auto* decrypted = std::get_if<DecryptOutcome>(&outcome)) return FailureText(*decrypted);
  switch (std::get<PlanRefusal>(outcome)) {
    case PlanRefusal::SourceMissing:
      // A missing source reads as a missing file when encrypting, and as an encrypted file that
      // cannot be opened when decrypting or verifying.
      return kind == BatchKind::Encrypt ? Text::FileMissing : Text::OpenEncryptedFailed;
    case PlanRefusal::TargetIsSource: return Text::TargetIsSource;
    case PlanRefusal::TargetTaken: return Text::TargetTaken;
    case PlanRefusal::TargetExists: return Text::TargetExists;
  }
  return Text::TargetExists;
}

BatchTally RunBatch(const BatchPlan& plan, std::string_view password, Files& files, Folders& folders,
                    const PathConventions& conventions, BatchObserver& observer) {
  return Runner(plan, password, files, folders, conventions, observer).Run();
}

}  // namespace zorvanel
