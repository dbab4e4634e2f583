#include "engine/batch_run.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/batch_workers.h"
#include "engine/memory_budget.h"
#include "engine/outcome_texts.h"
#include "engine/run_outputs.h"
#include "platform/source_removal.h"
#include "platform/unfinished_files.h"
#include "strong/strong_writer.h"

namespace zorvanel {
namespace {

class Runner;

// One file's progress, passed on to the run's.
class FileProgress final : public ProgressListener {
 public:
  FileProgress(Runner& runner, std::int64_t size) : runner_(runner), size_(size) {}

  void Advanced(std::int64_t done, std::int64_t) override;
  bool StopRequested() override;
  void DerivingKey() override;
  // The bytes of the file not yet told, once it is finished.
  [[nodiscard]] std::int64_t rest() const { return size_ - told_; }

 private:
  Runner& runner_;
  std::int64_t size_;
  std::int64_t told_ = 0;
};

class Runner {
 public:
  Runner(const BatchPlan& plan, const PasswordKeys& password, Files& files, Folders& folders,
         BatchObserver& observer)
      : plan_(plan), password_(password), encryption_(EncryptionOf(plan, password)), files_(files),
        observer_(observer), outputs_(folders), budget_(kBatchMemoryBudget) {}

  BatchTally Run() {
    if (plan_.targetFolderRefusal) return tally_;
    for (const std::string& folder : plan_.leftOut) observer_.LeftOut(folder);
    for (const BatchItem& item : plan_.items) {
      if (item.refusal) report(item, *item.refusal);
      else listToRun(item);
    }
    outcomes_.resize(toRun_.size());
    if (plan_.removeSources) findLinkedFiles();
    const InterruptionHook hook([this] { Interrupt(); });
    RunSideBySide();
    ReportStopped();
    return tally_;
  }

  // Asked by the workers before each file and by the files at work as their
  // content moves. Once asked to stop the run stays stopped, whatever the
  // observer says later, so that no file starts after one was left.
  [[nodiscard]] bool StopRequested() {
    if (stopRequested_.load()) return true;
    const std::lock_guard lock(reportMutex_);
    if (!observer_.StopRequested()) return false;
    stopRequested_.store(true);
    return true;
  }

  void DerivingKey() {
    const std::lock_guard lock(reportMutex_);
    if (!closed_) observer_.DerivingKey();
  }

  // The bytes a file has come through since it last told.
  void Advance(std::int64_t bytes) {
    const std::lock_guard lock(reportMutex_);
    progress_.bytesDone += bytes;
    if (!closed_) observer_.Advanced(progress_);
  }

 private:
  void listToRun(const BatchItem& item) {
    toRun_.push_back(&item);
    progress_.bytesTotal += item.size;
    ++progress_.filesTotal;
  }

  // The files that sources of the run link to: they stay, as the links do.
  void findLinkedFiles() {
    for (const BatchItem* item : toRun_) {
      if (const std::optional<FileIdentity> linked = IdentityBehindLink(item->source)) linkedFiles_.insert(*linked);
    }
  }

  // The calling thread and as many more as there are workers, each taking
  // the next file of the plan until none is left.
  void RunSideBySide() {
    const std::size_t workers = std::min(BatchWorkerCount(), toRun_.size());
    std::vector<std::jthread> helpers;
    for (std::size_t count = 1; count < workers; ++count) {
      try {
        helpers.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // fewer workers, same results
      }
    }
    Work();
  }

  void Work() {
    for (;;) {
      const std::size_t index = next_.fetch_add(1);
      if (index >= toRun_.size() || stopped_.load()) return;
      if (StopRequested()) return;
      const BatchItem& item = *toRun_[index];
      const MemoryBudget::Share memory = budget_.Take(memoryOf(item));
      if (StopRequested()) return;  // the wait for memory may have outlasted the request
      started();
      FileProgress progress(*this, item.size);
      const ItemOutcome outcome = work(item, progress);
      finish(index, outcome, progress.rest());
    }
  }

  void started() {
    const std::lock_guard lock(reportMutex_);
    ++progress_.filesAtWork;
  }

  ItemOutcome work(const BatchItem& item, FileProgress& progress) {
    switch (plan_.kind) {
      case BatchKind::Encrypt:
        return EncryptFileTo(files_, item.source, item.target, encryption_, &progress, rules());
      case BatchKind::Decrypt:
        return DecryptFileTo(files_, item.source, item.target, password_, &progress, rules());
      case BatchKind::Verify: return VerifyFile(files_, item.source, password_, &progress);
    }
    return DecryptOutcome::SourceUnopenable;
  }

  // One Encryption for the whole run: in the strong format every file shares
  // its salt, and the key is derived once, by the first file to start.
  static Encryption EncryptionOf(const BatchPlan& plan, const PasswordKeys& password) {
    if (plan.kind == BatchKind::Encrypt && plan.format == FileFormat::Strong) {
      return Encryption::Strong(password.strongBytes().value_or(std::string_view()));
    }
    return Encryption::Compatible(password.bytes());
  }

  // The content buffers of a file; a file to open may be in either format.
  // The key derivation is not counted here: one runs at a time in a process
  // (see strong/derived_key.h), so a run takes at most the budget and one
  // derivation's memory.
  [[nodiscard]] std::int64_t memoryOf(const BatchItem& item) const {
    if (plan_.kind == BatchKind::Encrypt) {
      return plan_.format == FileFormat::Strong ? StrongContentMemory(item.size) : ContentMemory(item.size);
    }
    return std::max(ContentMemory(item.size), StrongContentMemory(item.size));
  }

  [[nodiscard]] OutputRules rules() {
    // Without replacing, the plan refused every target it found taken: the
    // files it leaves to run had nothing at their targets.
    return OutputRules{.policy = plan_.replaceExisting ? TargetPolicy::MayReplace : TargetPolicy::CreateOnly,
                       .folders = FolderRule::MakeMissing,
                       .run = &outputs_,
                       .removeSource = plan_.removeSources,
                       .passwordFile = plan_.passwordFile,
                       .linkedFiles = &linkedFiles_,
                       .targetSeenMissing = !plan_.replaceExisting};
  }

  // Keeps the file's outcome, and reports it with every one after it that
  // is in as soon as every file before it has been reported.
  void finish(std::size_t index, const ItemOutcome& outcome, std::int64_t restOfBytes) {
    const std::lock_guard lock(reportMutex_);
    if (closed_) return;
    progress_.bytesDone += restOfBytes;
    ++progress_.filesDone;
    --progress_.filesAtWork;
    observer_.Advanced(progress_);
    outcomes_[index] = outcome;
    for (; reported_ < toRun_.size() && outcomes_[reported_]; ++reported_) {
      report(*toRun_[reported_], *outcomes_[reported_]);
      outcomes_[reported_].reset();
    }
  }

  void report(const BatchItem& item, const ItemOutcome& outcome) {
    if (Succeeded(outcome)) ++tally_.done;
    else ++tally_.failed;
    observer_.Finished(item, outcome);
  }

  // After every worker is back from a run asked to stop: the files that never
  // started, and those that stopped at work, are reported Stopped in the
  // order of the plan, between the files finished before the request.
  void ReportStopped() {
    if (!stopRequested_.load()) return;
    const std::lock_guard lock(reportMutex_);
    if (closed_) return;
    for (; reported_ < toRun_.size(); ++reported_) {
      const std::optional<ItemOutcome>& outcome = outcomes_[reported_];
      report(*toRun_[reported_], outcome ? *outcome : StoppedOutcome());
    }
  }

  [[nodiscard]] ItemOutcome StoppedOutcome() const {
    if (plan_.kind == BatchKind::Encrypt) return EncryptOutcome::Stopped;
    return DecryptOutcome::Stopped;
  }

  // On the interruption's own thread, while the workers go on: from here no
  // file starts and no output is named, so what is reported now is exactly
  // what stays. A file whose output was named but whose worker has not come
  // back with it yet counts as written, unless its source was to go and has
  // not: that one is told as kept.
  void Interrupt() {
    stopped_.store(true);
    const RunOutputs::Left left = outputs_.Stop();
    const std::lock_guard lock(reportMutex_);
    if (closed_) return;
    closed_ = true;
    for (std::size_t index = reported_; index < toRun_.size(); ++index) {
      const BatchItem& item = *toRun_[index];
      if (outcomes_[index]) {
        report(item, *outcomes_[index]);
      } else if (plan_.kind != BatchKind::Verify && left.namedTargets.contains(item.target)) {
        report(item, Named(item, left));
      }
    }
    observer_.Interrupted();
  }

  [[nodiscard]] ItemOutcome Named(const BatchItem& item, const RunOutputs::Left& left) const {
    const bool kept = plan_.removeSources && !left.removedSources.contains(item.source);
    if (plan_.kind == BatchKind::Encrypt) return kept ? EncryptOutcome::SourceInterrupted : EncryptOutcome::Written;
    return kept ? DecryptOutcome::SourceInterrupted : DecryptOutcome::Written;
  }

  const BatchPlan& plan_;
  PasswordKeys password_;
  Encryption encryption_;
  Files& files_;
  BatchObserver& observer_;
  RunOutputs outputs_;
  MemoryBudget budget_;
  std::vector<const BatchItem*> toRun_;  // the files of the plan not refused, in its order
  std::set<FileIdentity> linkedFiles_;   // found before the first file starts, read only afterwards
  std::atomic<std::size_t> next_{0};     // the next of them to start
  std::atomic<bool> stopped_{false};         // interrupted
  std::atomic<bool> stopRequested_{false};   // the observer asked to stop

  std::mutex reportMutex_;
  // Under reportMutex_: the outcomes in, not yet reported; how many files
  // have been reported in order; whether the run was interrupted, after which
  // nothing more is told.
  std::vector<std::optional<ItemOutcome>> outcomes_;
  std::size_t reported_ = 0;
  bool closed_ = false;
  BatchProgress progress_;
  BatchTally tally_;
};

void FileProgress::Advanced(std::int64_t done, std::int64_t) {
  const std::int64_t now = std::min(done, size_);
  if (now <= told_) return;
  runner_.Advance(now - told_);
  told_ = now;
}

bool FileProgress::StopRequested() { return runner_.StopRequested(); }

void FileProgress::DerivingKey() { runner_.DerivingKey(); }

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
    case PlanRefusal::SourceNotRegular: return Text::SourceNotRegular;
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

BatchTally RunBatch(const BatchPlan& plan, const PasswordKeys& password, Files& files, Folders& folders,
                    const PathConventions& conventions, BatchObserver& observer) {
  (void)conventions;
  return Runner(plan, password, files, folders, observer).Run();
}

}  // namespace zorvanel
