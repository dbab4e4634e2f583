#include "jobs/encrypt_job.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/encryption.h"
#include "engine/file_encryption.h"
#include "engine/outcome_texts.h"
#include "engine/preflight.h"
#include "jobs/files_job.h"
#include "jobs/job_messages.h"
#include "jobs/output_namer.h"
#include "jobs/password_boxes.h"
#include "jobs/stage_progress.h"
#include "jobs/weak_password.h"

namespace zorvanel {
namespace {

// What passed the checks; used unchanged after the save dialog, so edits made
// while the dialog is open never reach the file unchecked.
struct CheckedInput {
  std::string path;
  std::string extension;
  std::optional<GivenPassword> password;
};

class EncryptRun {
 public:
  EncryptRun(JobWindow& window, Files& files, const PathConventions& conventions)
      : window_(window), files_(files), conventions_(conventions) {}

  void Run() {
    const std::optional<CheckedInput> input = checkInput();
    if (!input) return;
    if (!GoOnWithPassword(window_, messages_.language(), input->password->text())) return;  // cancelled: nothing to say
    FileDialogSettings dialog;
    prepareSaveDialog(dialog, input->extension, input->path, Text::EncryptedPrefix, format_, conventions_);
    if (!window_.OpenSaveDialog(dialog)) return;  // cancelled: nothing to say, nothing written
    const std::string target = dialog.fileName;
    std::unique_ptr<JobProgress> display = window_.OpenProgress(messages_.language());
    const EncryptOutcome outcome = writeEncryptedFile(*input, target, *display);
    EndProgress(display, WorkEndOf(outcome));
    report(outcome, input->path, target);
  }

 private:
  std::optional<CheckedInput> checkInput() {
    CheckedInput input;
    input.path = window_.ReadPathBox();
    input.extension = ExtensionPart(input.path, conventions_);
    PasswordOutcome password =
        ReadPasswordBoxes(window_, Confirmation::Required, {.encrypting = true, .format = format_});
    if (!password.password) return fail(password.refusal);
    input.password = std::move(password.password);
    // A pipe or a device would be reported missing below; it is there.
    if (files_.Kind(input.path) == PathKind::Other) return fail(Text::NeitherFileNorFolder);
    // A source that is missing, unreadable or too large is refused before the
    // user is asked where to save it. The write checks again.
    if (const std::optional<EncryptOutcome> refused = EncryptSourceRefusal(files_, input.path, format_)) {
      return fail(*FailureText(*refused));
    }
    return input;
  }

  EncryptOutcome writeEncryptedFile(const CheckedInput& input, const std::string& target, JobProgress& display) {
    CaptionWhileWorking caption(messages_, Text::EncryptingCaption);
    StageProgress progress(display, &caption, JobStage::Encrypting, input.path);
    const Encryption encryption = format_ == FileFormat::Strong
                                      ? Encryption::Strong(*input.password->strongBytes())
                                      : Encryption::Compatible(input.password->compatibleBytes());
    const EncryptOutcome outcome = EncryptFileTo(files_, input.path, target, encryption, &progress,
                                                 OutputRules{.policy = PolicyAfterSaveDialog(files_, target)});
    caption.Finished();
    return outcome;
  }

  void report(EncryptOutcome outcome, const std::string& source, const std::string& target) {
    if (outcome == EncryptOutcome::Stopped) {
      window_.ShowMessage(FormatText(Text::CancelledFile, messages_.language(), {target, source}),
                          MessageIcon::Information, messages_.text(Text::CancelledTitle));
      return;
    }
    if (const std::optional<Text> failure = FailureText(outcome)) {
      messages_.ShowError(*failure);
      return;
    }
    // A target in a folder whose name holds a line break would read back as
    // several paths: the box then keeps what it holds.
    if (!NameHoldsLineBreak(target)) window_.SetPathBox(target);
    messages_.ShowSuccess(EncryptedSuccessMessage(target, messages_.language()));
  }

  static WorkEnd WorkEndOf(EncryptOutcome outcome) {
    if (outcome == EncryptOutcome::Stopped) return WorkEnd::Stopped;
    return FailureText(outcome) ? WorkEnd::Failed : WorkEnd::Done;
  }

  std::nullopt_t fail(Text message) {
    messages_.ShowError(message);
    return std::nullopt;
  }

  JobWindow& window_;
  Files& files_;
  const PathConventions& conventions_;
  JobMessages messages_{window_};
  FileFormat format_ = window_.ReadFormat();  // as the menu chose when the job started
};

}  // namespace

void EncryptJob(JobWindow& window, Files& files, const PathConventions& conventions) {
  EncryptRun(window, files, conventions).Run();
}

}  // namespace zorvanel
