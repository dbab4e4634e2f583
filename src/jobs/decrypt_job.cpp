#include "jobs/decrypt_job.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/file_encryption.h"
#include "engine/outcome_texts.h"
#include "engine/staged_output.h"
#include "jobs/files_job.h"
#include "jobs/job_messages.h"
#include "jobs/output_namer.h"
#include "jobs/password_boxes.h"
#include "jobs/stage_progress.h"
#include "payload/content_sinks.h"

namespace zorvanel {
namespace {

class DecryptRun {
 public:
  DecryptRun(JobWindow& window, Files& files, const PathConventions& conventions, std::int64_t keptContentLimit,
             const PasswordSpelling& spelling)
      : window_(window), files_(files), conventions_(conventions), spelling_(spelling), kept_(keptContentLimit) {}

  void Run() {
    path_ = window_.ReadPathBox();
    extension_ = ExtensionPart(path_, conventions_);
    if (!readPassword()) return;
    // A pipe or a device would be reported as an encrypted file that cannot
    // be opened; it is no file at all.
    if (files_.Kind(path_) == PathKind::Other) return messages_.ShowError(Text::NeitherFileNorFolder);
    display_ = window_.OpenProgress(messages_.language());
    if (!verify()) return;
    display_->Idle();

    // The verifying caption stays while the user chooses where to save.
    FileDialogSettings dialog;
    const FileFormat format = FormatOfFile(files_, path_).value_or(FileFormat::Compatible);
    prepareSaveDialog(dialog, extension_, path_, Text::DecryptedPrefix, format, conventions_);
    if (!window_.OpenSaveDialog(dialog)) {
      messages_.SetCaption(Text::ProductCaption);
      return;
    }
    const std::string target = dialog.fileName;
    const TargetPolicy policy = PolicyAfterSaveDialog(files_, target);
    messages_.SetCaption(Text::DecryptingCaption);
    const DecryptOutcome outcome = write(target, policy);
    messages_.SetCaption(Text::ProductCaption);
    if (outcome == DecryptOutcome::Stopped) {
      EndProgress(display_, WorkEnd::Stopped);
      return showCancelled(target);
    }
    if (const std::optional<Text> failure = FailureText(outcome)) {
      EndProgress(display_, WorkEnd::Failed);
      messages_.ShowError(*failure);
      return;
    }
    EndProgress(display_, WorkEnd::Done);
    // A target in a folder whose name holds a line break would read back as
    // several paths: the box then keeps what it holds.
    if (!NameHoldsLineBreak(target)) window_.SetPathBox(target);
    messages_.ShowSuccess(DecryptedSuccessMessage(target, messages_.language()));
  }

 private:
  bool readPassword() {
    const FileFormat format = FormatOfFile(files_, path_).value_or(FileFormat::Compatible);
    PasswordOutcome password = ReadPasswordBoxes(window_, Confirmation::NotRequired, {.format = format}, spelling_);
    if (!password.password) return fail(password.refusal);
    password_ = std::move(password.password);
    return true;
  }

  // Marker, password and content digest, in that order, through the same
  // engine check as the command line's, before any target is asked for.
  // The verifying caption shows from the content on; a failure's message
  // shows under it, and the product caption comes back afterwards.
  bool verify() {
    CaptionWhileWorking caption(messages_, Text::VerifyingCaption);
    StageProgress progress(*display_, &caption, JobStage::Verifying, path_);
    const DecryptOutcome outcome = VerifyEncryptedFile(files_, path_, password_->keys(), kept_, &progress);
    display_->Idle();
    if (outcome == DecryptOutcome::Stopped) {
      showCancelled(std::nullopt);
      caption.Finished();
      return false;
    }
    if (const std::optional<Text> failure = FailureText(outcome)) {
      EndProgress(display_, WorkEnd::Failed);
      messages_.ShowError(*failure);
      caption.Finished();
      return false;
    }
    return true;
  }

  // Writes the verified content to target.
  DecryptOutcome write(const std::string& target, TargetPolicy policy) {
    StageProgress progress(*display_, nullptr, JobStage::Decrypting, path_);
    if (kept_.kept()) {
      // Held in memory: one write, too short to be worth stopping.
      const auto size = static_cast<std::int64_t>(kept_.bytes().size());
      progress.Started();
      progress.Advanced(0, size);
      const DecryptOutcome outcome = WriteContentTo(files_, target, kept_.bytes(), policy);
      progress.Advanced(size, size);
      return outcome;
    }
    // Too large to keep: read and checked again, straight into the target.
    // Replacing the encrypted file itself is safe: the rename comes last.
    return DecryptFileTo(files_, path_, target, password_->keys(), &progress,
                         OutputRules{.policy = policy, .sourceAsTarget = SourceAsTarget::Allowed});
  }

  // Names the output that was not made, once one was chosen.
  void showCancelled(const std::optional<std::string>& target) {
    const std::string message = target ? FormatText(Text::CancelledFile, messages_.language(), {*target, path_})
                                       : FormatText(Text::CancelledBeforeOutput, messages_.language(), {path_});
    window_.ShowMessage(message, MessageIcon::Information, messages_.text(Text::CancelledTitle));
  }

  bool fail(Text message) {
    messages_.ShowError(message);
    return false;
  }

  JobWindow& window_;
  Files& files_;
  const PathConventions& conventions_;
  const PasswordSpelling& spelling_;
  JobMessages messages_{window_};
  KeepingSink kept_;
  std::unique_ptr<JobProgress> display_;
  std::string path_;
  std::string extension_;
  std::optional<GivenPassword> password_;
};

}  // namespace

void DecryptJob(JobWindow& window, Files& files, const PathConventions& conventions) {
  DecryptJobWithKeptLimit(window, files, conventions, kKeptContentLimit);
}

void DecryptJobWithKeptLimit(JobWindow& window, Files& files, const PathConventions& conventions,
                             std::int64_t keptContentLimit, const PasswordSpelling& spelling) {
  DecryptRun(window, files, conventions, keptContentLimit, spelling).Run();
}

}  // namespace zorvanel
