#include "jobs/files_job.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "engine/batch_plan.h"
#include "engine/batch_run.h"
#include "engine/path_names.h"
#include "engine/preflight.h"
#include "jobs/decrypt_job.h"
#include "jobs/encrypt_job.h"
#include "jobs/output_namer.h"
#include "jobs/password_boxes.h"
#include "jobs/weak_password.h"

namespace zorvanel {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
// A box taller than the screen helps nobody; the summary counts the rest.
constexpr std::size_t kMostFailuresListed = 30;

// In a folder being decrypted, a file that was never encrypted is no failure:
// such folders hold plain files beside encrypted ones, and each stays as it is.
bool LeftAlone(const BatchItem& item, const ItemOutcome& outcome, Files& files) {
  if (!item.foundInFolder) return false;
  if (const auto* decrypted = std::get_if<DecryptOutcome>(&outcome)) return *decrypted == DecryptOutcome::NotEncrypted;
  // A plain "a.txt" beside "已加密_a.txt" gave the output name up to it before
  // the run; it is left alone all the same.
  const auto* refusal = std::get_if<PlanRefusal>(&outcome);
  return refusal != nullptr && *refusal == PlanRefusal::TargetTaken &&
         MarkerRefusal(files, item.source) == DecryptOutcome::NotEncrypted;
}

// Collects what the user is told at the end, shows the progress word in
// the caption once the first output is being written, and feeds the job's
// progress display, whose Cancel stops the run.
class WindowReport final : public BatchObserver {
 public:
  WindowReport(JobWindow& window, Files& files, BatchKind kind, Language language, const BatchPlan& plan)
      : window_(window),
        files_(files),
        kind_(kind),
        language_(language),
        display_(window.OpenProgress(language)) {
    for (const BatchItem& item : plan.items) {
      if (!item.refusal) runnable_.push_back(item.source);
    }
  }

  void Advanced(const BatchProgress& progress) override {
    showProgress(progress);
    if (captionShown_) return;
    captionShown_ = true;
    window_.SetCaption(text(kind_ == BatchKind::Encrypt ? Text::EncryptingCaption : Text::DecryptingCaption));
  }

  bool StopRequested() override { return display_->CancelRequested(); }

  // The derivation shows as its own stage, on the first file, until content moves.
  void DerivingKey() override {
    if (runnable_.empty()) return;
    JobStatus status;
    status.stage = JobStage::DerivingKey;
    status.fileCount = runnable_.size();
    status.file = runnable_.front();
    display_->Working(status);
  }

  void LeftOut(const std::string& folder) override {
    leftOut_.push_back(folder + ": " + std::string(text(Text::TargetFolderLeftOut)));
  }

  void Finished(const BatchItem& item, const ItemOutcome& outcome) override {
    if (Stopped(outcome)) {
      notMade_.push_back(item.target);
    } else if (kind_ == BatchKind::Decrypt && LeftAlone(item, outcome, files_)) {
      leftAlone_.push_back(item.source);
    } else if (const std::optional<Text> failure = FailureText(outcome, kind_)) {
      failures_.push_back(item.source + ": " + std::string(text(*failure)));
    } else {
      written_.push_back(item.target);
    }
  }

  void Tell(const BatchTally& tally) {
    if (!notMade_.empty()) {
      EndProgress(display_, WorkEnd::Stopped);
    } else {
      EndProgress(display_, failures_.empty() ? WorkEnd::Done : WorkEnd::Failed);
    }
    if (captionShown_) window_.SetCaption(text(Text::ProductCaption));
    if (!notMade_.empty()) return tellCancelled(tally);
    const std::string summary = SummaryMessage(tally.done, tally.failed - leftAlone_.size(), language_);
    std::vector<std::string> lines = leftOut_;
    addLeftAlone(lines);
    if (failures_.empty()) {
      if (const std::string list = PathBoxText(written_); !list.empty()) window_.SetPathBox(list);
      window_.ShowMessage(WithLines(summary, lines), MessageIcon::Information, text(Text::SuccessTitle));
      return;
    }
    lines.insert(lines.end(), failures_.begin(), failures_.end());
    window_.ShowMessage(WithLines(summary, lines), MessageIcon::Error, text(Text::ErrorTitle));
  }

 private:
  std::string_view text(Text which) const { return TextOf(which, language_); }

  // The file shown is the first one not yet finished, numbered among the
  // files that are run.
  void showProgress(const BatchProgress& progress) {
    if (runnable_.empty()) return;
    JobStatus status;
    status.stage = kind_ == BatchKind::Encrypt ? JobStage::Encrypting : JobStage::Decrypting;
    status.fileCount = runnable_.size();
    status.fileNumber = std::min(progress.filesDone + 1, runnable_.size());
    status.file = runnable_[status.fileNumber - 1];
    status.filesAtWork = std::max<std::size_t>(progress.filesAtWork, 1);
    status.bytesDone = progress.bytesDone;
    status.bytesTotal = progress.bytesTotal;
    display_->Working(status);
  }

  // The files of a folder being decrypted that were no encrypted files, under
  // their heading.
  void addLeftAlone(std::vector<std::string>& lines) const {
    if (leftAlone_.empty()) return;
    lines.emplace_back(text(Text::FilesLeftAloneHeading));
    lines.insert(lines.end(), leftAlone_.begin(), leftAlone_.end());
  }

  // What was done and kept, what failed, and the outputs not made, whose
  // sources are untouched.
  void tellCancelled(const BatchTally& tally) {
    const std::size_t failed = tally.failed - notMade_.size() - leftAlone_.size();
    const std::string counts = std::to_string(tally.done);
    const std::string failures = std::to_string(failed);
    const std::string notDone = std::to_string(notMade_.size());
    const std::string summary = FormatText(Text::CancelledSummary, language_, {counts, failures, notDone});
    std::vector<std::string> lines;
    if (!written_.empty()) {
      lines.emplace_back(text(Text::FilesDoneHeading));
      lines.insert(lines.end(), written_.begin(), written_.end());
    }
    lines.insert(lines.end(), leftOut_.begin(), leftOut_.end());
    addLeftAlone(lines);
    lines.insert(lines.end(), failures_.begin(), failures_.end());
    lines.emplace_back(text(Text::FilesNotDoneHeading));
    lines.insert(lines.end(), notMade_.begin(), notMade_.end());
    window_.ShowMessage(WithLines(summary, lines), MessageIcon::Information, text(Text::CancelledTitle));
  }

  // The summary, a blank line and the lines (as many as a box can show).
  static std::string WithLines(const std::string& summary, const std::vector<std::string>& lines) {
    if (lines.empty()) return summary;
    std::string message = summary;
    message += kLineBreak;
    for (std::size_t index = 0; index < lines.size() && index < kMostFailuresListed; ++index) {
      message += kLineBreak;
      message += lines[index];
    }
    if (lines.size() > kMostFailuresListed) {
      message += kLineBreak;
      message += "...";
    }
    return message;
  }

  JobWindow& window_;
  Files& files_;
  BatchKind kind_;
  Language language_;
  std::unique_ptr<JobProgress> display_;
  std::vector<std::string> runnable_;
  bool captionShown_ = false;
  std::vector<std::string> notMade_;  // the outputs of the files Cancel left undone
  std::vector<std::string> leftOut_;
  std::vector<std::string> leftAlone_;
  std::vector<std::string> failures_;
  std::vector<std::string> written_;
};

class FilesRun {
 public:
  FilesRun(JobWindow& window, Files& files, Folders& folders, const PathConventions& conventions, BatchKind kind)
      : window_(window),
        files_(files),
        folders_(folders),
        conventions_(conventions),
        kind_(kind),
        language_(window.ReadLanguage()),
        format_(window.ReadFormat()) {}

  void Run(std::vector<std::string> paths) {
    const std::optional<GivenPassword> password = checkPassword();
    if (!password) return;
    if (kind_ == BatchKind::Encrypt && !GoOnWithPassword(window_, language_, password->text())) return;
    std::string folder = StartingFolder(paths.front());
    if (!window_.OpenFolderDialog(text(Text::FolderDialogTitle), folder)) return;  // cancelled: nothing to say

    BatchRequest request;
    request.kind = kind_;
    request.sources = std::move(paths);
    request.targetFolder = folder;
    request.replaceExisting = false;
    request.format = format_;
    request.formatOf = FormatReader(files_);
    const BatchPlan plan = PlanBatch(request, folders_, conventions_);
    if (plan.targetFolderRefusal) {
      fail(RefusalText(*plan.targetFolderRefusal));
      return;
    }
    WindowReport report(window_, files_, kind_, language_, plan);
    const BatchTally tally = RunBatch(plan, password->keys(), files_, folders_, conventions_, report);
    report.Tell(tally);
  }

 private:
  // The same checks, in the same order, as for one file.
  std::optional<GivenPassword> checkPassword() {
    const bool encrypting = kind_ == BatchKind::Encrypt;
    // Files to decrypt may be of either format, each file's own.
    PasswordOutcome password =
        ReadPasswordBoxes(window_, encrypting ? Confirmation::Required : Confirmation::NotRequired,
                          {.encrypting = encrypting, .format = encrypting ? std::optional(format_) : std::nullopt});
    if (!password.password) return fail(password.refusal);
    return std::move(password.password);
  }

  std::nullopt_t fail(Text message) {
    window_.ShowMessage(text(message), MessageIcon::Error, text(Text::ErrorTitle));
    return std::nullopt;
  }

  // Where the folder dialog starts: the folder that holds the first path, so
  // for a folder given its parent, where a choice of OK puts each output
  // beside its source. A bare name leaves the start to the system.
  std::string StartingFolder(const std::string& path) const {
    std::string folder = ParentOf(path, conventions_);
    if (folder == ".") folder.clear();
    return folder;
  }

  std::string_view text(Text which) const { return TextOf(which, language_); }

  JobWindow& window_;
  Files& files_;
  Folders& folders_;
  const PathConventions& conventions_;
  BatchKind kind_;
  Language language_;  // as the window spoke when the run started
  FileFormat format_;  // as the menu chose when the run started
};

// Several paths, or one folder: the one-file jobs take everything else, and
// tell a missing path, or one that is neither file nor folder, apart.
bool RunsAsBatch(std::string_view box, Files& files) {
  if (PathsInBox(box).empty()) return false;
  return HoldsLineBreak(box) || files.Kind(std::string(box)) == PathKind::Folder;
}

}  // namespace

void EncryptFilesJob(JobWindow& window, Files& files, Folders& folders, const PathConventions& conventions) {
  const std::string box = window.ReadPathBox();
  if (!RunsAsBatch(box, files)) return EncryptJob(window, files, conventions);
  FilesRun(window, files, folders, conventions, BatchKind::Encrypt).Run(PathsInBox(box));
}

void DecryptFilesJob(JobWindow& window, Files& files, Folders& folders, const PathConventions& conventions) {
  const std::string box = window.ReadPathBox();
  if (!RunsAsBatch(box, files)) return DecryptJob(window, files, conventions);
  FilesRun(window, files, folders, conventions, BatchKind::Decrypt).Run(PathsInBox(box));
}

}  // namespace zorvanel
