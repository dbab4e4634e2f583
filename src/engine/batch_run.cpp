#include "engine/batch_run.h"

#include "engine/file_encryption.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/batch_report.h"
#include "engine/batch_workers.h"
#include "engine/file_encryption.h"
#include "engine/memory_budget.h"
#include "engine/outcome_texts.h"
#include "engine/run_outputs.h"
#include "payload/content_pipeline.h"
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

// Puts a plan to work: the scheduler hands its files to the workers, the
// report tells the observer what became of them and keeps the run's state,
// and this, between the two, works on each file.
class Runner {
 public:
  Runner(const BatchPlan& plan, const PasswordKeys& password, Files& files, Folders& folders,
         BatchObserver& observer)
      : plan_(plan), password_(password), encryption_(EncryptionOf(plan, password)), files_(files),
        outputs_(folders), toRun_(FilesToRun(plan)), report_(observer, plan.kind, toRun_),
        scheduler_(toRun_.size(), kBatchMemoryBudget) {}

  BatchTally Run() {
    if (plan_.targetFolderRefusal) return {};
    for (const std::string& folder : plan_.leftOut) report_.LeftOut(folder);
    for (const BatchItem& item : plan_.items) {
      if (item.refusal) report_.Refused(item, *item.refusal);
    }
    if (plan_.removeSources) findLinkedFiles();
    const InterruptionHook hook([this] { Interrupt(); });
    scheduler_.Run({.memory = [this](std::size_t index) { return memoryOf(*toRun_[index]); },
                    .start = [this] { return report_.Start(); },
                    .run = [this](std::size_t index) { RunFile(index); }});
    report_.FinishCancelled();
    return report_.tally();
  }

  // Asked by the files at work as their content moves.
  [[nodiscard]] bool StopRequested() {
    if (!report_.StopRequested()) return false;
    scheduler_.Stop();
    return true;
  }

  void DerivingKey() { report_.DerivingKey(); }

  // The bytes a file has come through since it last told.
  void Advance(std::int64_t bytes) { report_.Advance(bytes); }

 private:
  // The files of the plan not refused, in its order.
  static std::vector<const BatchItem*> FilesToRun(const BatchPlan& plan) {
    std::vector<const BatchItem*> files;
    for (const BatchItem& item : plan.items) {
      if (!item.refusal) files.push_back(&item);
    }
    return files;
  }

  // The files that sources of the run link to: they stay, as the links do.
  void findLinkedFiles() {
    for (const BatchItem* item : toRun_) {
      if (const std::optional<FileIdentity> linked = IdentityBehindLink(item->source)) linkedFiles_.insert(*linked);
    }
  }

  void RunFile(std::size_t index) {
    const BatchItem& item = *toRun_[index];
    FileProgress progress(*this, item.size);
    const ItemOutcome outcome = work(item, progress);
    report_.Finish(index, outcome, progress.rest());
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

  // On the interruption's own thread, while the workers go on: from here no
  // file starts and no output is named, so what is reported now is exactly
  // what stays. A file whose output was named but whose worker has not come
  // back with it yet counts as written, unless its source was to go and has
  // not: that one is told as kept.
  void Interrupt() {
    if (!report_.Interrupt()) return;
    scheduler_.Stop();
    const RunOutputs::Left left = outputs_.Stop();
    report_.TellInterrupted([&](const BatchItem& item) -> std::optional<ItemOutcome> {
      if (plan_.kind == BatchKind::Verify || !left.namedTargets.contains(item.target)) return std::nullopt;
      return Named(item, left);
    });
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
  RunOutputs outputs_;
  const std::vector<const BatchItem*> toRun_;
  std::set<FileIdentity> linkedFiles_;  // found before the first file starts, read only afterwards
  BatchReport report_;
  BatchScheduler scheduler_;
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
