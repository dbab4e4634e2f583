/*
 * Runs the multi-file form of the command line. RunsAsBatch decides whether a request belongs
 * here. RunBatchCommand converts the CliRequest into a BatchRequest and plans the whole run. It
 * asks for the password only when some planned item will run, then hands the plan to RunBatch with
 * a Reporter as observer. Reporter turns those callbacks into lines on standard error and an
 * optional progress line, and keeps the first failure's exit code as the command's result.
 */
#include "cli/cli_batch.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "cli/batch_progress.h"
#include "cli/cli_language.h"
#include "cli/password_bytes.h"
#include "cli/password_file_identity.h"
#include "engine/batch_plan.h"
#include "engine/batch_run.h"
#include "engine/printable_path.h"
#include "platform/console.h"
#include "platform/terminal_width.h"

namespace zorvanel {
namespace {

constexpr int kUsualTerminalWidth = 80;

// Anything other than Encrypt and Decrypt is treated as verifying.
BatchKind KindOf(CliCommand command) {
  switch (command) {
    case CliCommand::Encrypt: return BatchKind::Encrypt;
    case CliCommand::Decrypt: return BatchKind::Decrypt;
    default: return BatchKind::Verify;
  }
}

// Refusals found while planning map by kind. Problems with a source become SourceProblem,
// conflicts over a target become BadInput, and a value outside the listed ones falls through to
// BadInput.
ExitCode ExitCodeOf(const ItemOutcome& outcome) {
  if (const auto* encrypted = std::get_if<EncryptOutcome>(&outcome)) return VerdictOf(*encrypted).exitCode;
  if (const auto* decrypted = std::get_if<DecryptOutcome>(&outcome)) return VerdictOf(*decrypted).exitCode;
  switch (std::get<PlanRefusal>(outcome)) {
    case PlanRefusal::SourceMissing:
    case PlanRefusal::SourceNotRegular:
    case PlanRefusal::FolderUnreadable:
    case PlanRefusal::FolderNotEnterable:
    case PlanRefusal::PathTooLong: return ExitCode::SourceProblem;
    case PlanRefusal::TargetIsSource:
    case PlanRefusal::TargetTaken:
    case PlanRefusal::TargetExists: return ExitCode::BadInput;
  }
  return ExitCode::BadInput;
}

ExitCode ExitCodeOf(TargetFolderRefusal refusal) {
  switch (refusal) {
    case TargetFolderRefusal::IsSourceFolder:
    case TargetFolderRefusal::NotAFolder: return ExitCode::BadInput;
    case TargetFolderRefusal::Unwritable: return ExitCode::TargetProblem;
  }
  return ExitCode::TargetProblem;
}

// Tells each file's outcome, keeps the first failure's code and draws the
// run's progress between the lines.
class Reporter final : public BatchObserver {
 public:
  // The progress line exists only without -q and when standard error is a terminal. Its width is
  // read once here, with 80 columns when the terminal's width is unknown.
  Reporter(const CliRequest& request, BatchKind kind, const PathConventions& conventions)
      : request_(request), kind_(kind), conventions_(conventions) {
    if (!request.quiet && IsTerminal(StandardStream::Error)) {
      progressLine_ = std::make_unique<BatchProgressLine>(stderr, TerminalWidth().value_or(kUsualTerminalWidth));
    }
  }

  void Advanced(const BatchProgress& progress) override {
    if (progressLine_) progressLine_->Show(progress);
  }

  void DerivingKey() override {
    if (progressLine_) progressLine_->ShowStage(std::string(CliText(Text::DerivingKeyCaption)));
  }

  void Finished(const BatchItem& item, const ItemOutcome& outcome) override {
    const bool succeeded = Succeeded(outcome);
    // Only the first failure's code is kept, though every later failure still prints its line.
    if (!succeeded && !firstFailure_) firstFailure_ = ExitCodeOf(outcome);
    // -q silences success lines only.
    if (succeeded && request_.quiet) return;
    say(PrintablePath(item.source, conventions_) + ": " + messageFor(item, outcome));
  }

  // Not a failure, but work not done: told even with -q.
  void LeftOut(const std::string& folder) override {
    say(PrintablePath(folder, conventions_) + ": " + std::string(CliText(Text::TargetFolderLeftOut)));
  }

  // The lines of the finished files are out; the process ends without a summary.
  void Interrupted() override {
    if (progressLine_) progressLine_->Clear();
  }

  void Summarize(const BatchTally& tally) {
    if (progressLine_) progressLine_->Clear();
    // A summary needs at least two finished files: 1 done and 1 failed prints one, while 1 done
    // alone does not.
    if (request_.quiet || tally.done + tally.failed < 2) return;
    say(SummaryMessage(tally.done, tally.failed, CliLanguage()));
  }

  [[nodiscard]] ExitCode exitCode() const { return firstFailure_.value_or(ExitCode::Success); }

 private:
  // A line of its own, in place of the progress line when one is drawn.
  void say(std::string_view text) {
    // Through the progress line when there is one, so the message replaces the drawn bar instead
    // of mixing with it.
    if (progressLine_) {
      progressLine_->Say(text);
    } else {
      SayLine(text);
    }
  }

  std::string messageFor(const BatchItem& item, const ItemOutcome& outcome) const {
    if (const std::optional<Text> failure = FailureText(outcome, kind_)) {
      return std::string(CliText(*failure));
    }
    const std::string target = PrintablePath(item.target, conventions_);
    switch (kind_) {
      case BatchKind::Encrypt: return EncryptedSuccessMessage(target, CliLanguage());
      case BatchKind::Decrypt: return DecryptedSuccessMessage(target, CliLanguage());
      case BatchKind::Verify: return std::string(CliText(Text::VerifiedGood));
    }
    return {};
  }

  const CliRequest& request_;
  BatchKind kind_;
  const PathConventions& conventions_;
  std::unique_ptr<BatchProgressLine> progressLine_;
  std::optional<ExitCode> firstFailure_;
};

}  // namespace

bool RunsAsBatch(const CliRequest& request, Folders& folders) {
  // A target folder always means a batch, even with a single source.
  if (request.targetFolder) return true;
  if (request.command != CliCommand::Verify) return false;
  // A single "-" stays on the one-file path, so it is read as standard input and never looked up
  // as a path name.
  if (request.sources.size() == 1 && request.source == "-") return false;  // standard input, whatever "-" names here
  // Verifying one path still becomes a batch when that path is a folder.
  return request.sources.size() > 1 || folders.Facts(request.source).kind == PathKind::Folder;
}

ExitCode RunBatchCommand(const CliRequest& request, Files& files, Folders& folders,
                         const PathConventions& conventions) {
  BatchRequest batch;
  batch.kind = KindOf(request.command);
  batch.sources = request.sources;
  batch.targetFolder = request.targetFolder.value_or(std::string());
  batch.replaceExisting = request.force;
  batch.removeSources = request.removeSource;
  // The password file's identity is handed over only when sources are to be removed.
  if (request.removeSource) batch.passwordFile = PasswordFileIdentity(request);
  batch.format = request.strong ? FileFormat::Strong : FileFormat::Compatible;
  batch.formatOf = FormatReader(files);
  const BatchPlan plan = PlanBatch(batch, folders, conventions);
  // A refused target folder ends the run before any password prompt or file work, with one line
  // naming the folder.
  if (plan.targetFolderRefusal) {
    SayLine(PrintablePath(batch.targetFolder, conventions) + ": " +
            std::string(CliText(RefusalText(*plan.targetFolderRefusal))));
    return ExitCodeOf(*plan.targetFolderRefusal);
  }

  // The password is asked only when there is something to use it on.
  std::optional<GivenPassword> password;
  // When every item was refused while planning, no password is asked for and the run goes on
  // without one.
  const bool anyToRun =
      std::any_of(plan.items.begin(), plan.items.end(), [](const BatchItem& item) { return !item.refusal; });
  if (anyToRun) {
    password = ObtainPassword(request, files, conventions);
    if (!password) return ExitCode::BadInput;
  }
  Reporter reporter(request, batch.kind, conventions);
  const PasswordKeys keys = password ? password->keys() : PasswordKeys(std::string_view());
  const BatchTally tally = RunBatch(plan, keys, files, folders, conventions, reporter);
  // The exit code is success when nothing failed, else the code of the first failure seen.
  reporter.Summarize(tally);
  return reporter.exitCode();
}

}  // namespace zorvanel
