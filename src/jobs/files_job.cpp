#include "jobs/files_job.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "engine/batch_plan.h"
#include "engine/batch_run.h"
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

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Collects what the user is told at the end, shows the progress word in
// the caption once the first output is being written, and feeds the job's
// progress display, whose Cancel stops the run.
class WindowReport final : public BatchObserver {
 public:
  WindowReport(JobWindow& window, BatchKind kind, const PathConventions& conventions, Language language,
               const BatchPlan& plan)
      : window_(window), kind_(kind), conventions_(conventions), language_(language),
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
      notDone_.push_back(item.source);
    } else if (const std::optional<Text> failure = FailureText(outcome, kind_)) {
      failures_.push_back(item.source + ": " + std::string(text(*failure)));
    } else {
      written_.push_back(item.target);
    }
  }

  void Tell(const BatchTally& tally) {
    // Files that failed keep the display, showing it, until the box is closed.
    if (notDone_.empty() && !failures_.empty()) {
      display_->Failed();
    } else {
      display_.reset();
    }
    if (captionShown_) window_.SetCaption(text(Text::ProductCaption));
    if (!notDone_.empty()) return tellCancelled(tally);
    const std::string summary = SummaryMessage(tally.done, tally.failed, conventions_.charset, language_);
    if (failures_.empty()) {
      if (!written_.empty()) window_.SetPathBox(PathBoxText(written_));
      window_.ShowMessage(WithLines(summary, leftOut_), MessageIcon::Information, text(Text::SuccessTitle));
      return;
    }
    std::vector<std::string> lines = leftOut_;
    lines.insert(lines.end(), failures_.begin(), failures_.end());
    window_.ShowMessage(WithLines(summary, lines), MessageIcon::Error, text(Text::ErrorTitle));
  }

 private:
  std::string_view text(Text which) const { return TextOf(which, conventions_.charset, language_); }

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

  // What was done and kept, what failed and what was not done (and left nothing).
  void tellCancelled(const BatchTally& tally) {
    const std::size_t failed = tally.failed - notDone_.size();
    const std::string counts = std::to_string(tally.done);
    const std::string failures = std::to_string(failed);
    const std::string notDone = std::to_string(notDone_.size());
    const std::string summary = FormatText(Text::CancelledSummary, conventions_.charset, language_,
                                           {counts, failures, notDone});
    std::vector<std::string> lines;
    if (!written_.empty()) {
      lines.emplace_back(text(Text::FilesDoneHeading));
      lines.insert(lines.end(), written_.begin(), written_.end());
    }
    lines.insert(lines.end(), leftOut_.begin(), leftOut_.end());
    lines.insert(lines.end(), failures_.begin(), failures_.end());
    lines.emplace_back(text(Text::FilesNotDoneHeading));
    lines.insert(lines.end(), notDone_.begin(), notDone_.end());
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
  BatchKind kind_;
  const PathConventions& conventions_;
  Language language_;
  std::unique_ptr<JobProgress> display_;
  std::vector<std::string> runnable_;
  bool captionShown_ = false;
  std::vector<std::string> notDone_;
  std::vector<std::string> leftOut_;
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
    const std::optional<BoxedPassword> password = checkPassword();
    if (!password) return;
    if (kind_ == BatchKind::Encrypt && !GoOnWithPassword(window_, conventions_.charset, language_, password->typed)) return;
    std::string folder = FolderPart(paths.front(), conventions_);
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
    WindowReport report(window_, kind_, conventions_, language_, plan);
    const BatchTally tally = RunBatch(plan, password->keys(), files_, folders_, conventions_, report);
    report.Tell(tally);
  }

 private:
  // The same checks, in the same order, as for one file.
  std::optional<BoxedPassword> checkPassword() {
    const Confirmation confirmation = kind_ == BatchKind::Encrypt ? Confirmation::Required : Confirmation::NotRequired;
    BoxedPassword password = ReadPasswordBoxes(window_, conventions_, confirmation,
                                               kind_ == BatchKind::Encrypt ? format_ : FileFormat::Compatible);
    // Files to decrypt may be strong ones, which such a text still opens.
    if (kind_ == BatchKind::Decrypt && password.refusal == Text::PasswordUnrepresentable) {
      password = ReadPasswordBoxes(window_, conventions_, confirmation, FileFormat::Strong);
    }
    if (!password.bytes) return fail(password.refusal);
    return password;
  }

  std::nullopt_t fail(Text message) {
    window_.ShowMessage(text(message), MessageIcon::Error, text(Text::ErrorTitle));
    return std::nullopt;
  }
  std::string_view text(Text which) const { return TextOf(which, conventions_.charset, language_); }

  JobWindow& window_;
  Files& files_;
  Folders& folders_;
  const PathConventions& conventions_;
  BatchKind kind_;
  Language language_;  // as the window spoke when the run started
  FileFormat format_;  // as the menu chose when the run started
};

}  // namespace

std::vector<std::string> PathsInBox(std::string_view text) {
  std::vector<std::string> paths;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) paths.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return paths;
}

std::string PathBoxText(const std::vector<std::string>& paths) {
  if (paths.size() == 1) return paths.front();
  std::string text;
  for (const std::string& path : paths) {
    text += path;
    text += kLineBreak;
  }
  return text;
}

void EncryptFilesJob(JobWindow& window, Files& files, Folders& folders, const PathConventions& conventions) {
  const std::string box = window.ReadPathBox();
  std::vector<std::string> paths = PathsInBox(box);
  if (!HasLineBreak(box) || paths.empty()) return EncryptJob(window, files, conventions);
  FilesRun(window, files, folders, conventions, BatchKind::Encrypt).Run(std::move(paths));
}

void DecryptFilesJob(JobWindow& window, Files& files, Folders& folders, const PathConventions& conventions) {
  const std::string box = window.ReadPathBox();
  std::vector<std::string> paths = PathsInBox(box);
  if (!HasLineBreak(box) || paths.empty()) return DecryptJob(window, files, conventions);
  FilesRun(window, files, folders, conventions, BatchKind::Decrypt).Run(std::move(paths));
}

}  // namespace zorvanel
