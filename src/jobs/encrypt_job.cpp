#include "jobs/encrypt_job.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/file_encryption.h"
#include "jobs/job_messages.h"
#include "engine/outcome_texts.h"
#include "jobs/output_namer.h"
#include "jobs/password_boxes.h"
#include "payload/payload_layout.h"

namespace zorvanel {
namespace {

// What passed the checks; used unchanged after the save dialog, so edits made
// while the dialog is open never reach the file unchecked.
struct CheckedInput {
  std::string path;
  std::string extension;
  std::string passwordBytes;
};

class EncryptRun {
 public:
  EncryptRun(JobWindow& window, Files& files, const PathConventions& conventions)
      : window_(window), files_(files), conventions_(conventions) {}

  void Run() {
    const std::optional<CheckedInput> input = checkInput();
    if (!input) return;
    FileDialogSettings dialog;
    prepareSaveDialog(dialog, input->extension, input->path, Text::EncryptedPrefix, conventions_);
    if (!window_.OpenSaveDialog(dialog)) return;  // cancelled: nothing to say, nothing written
    const std::string target = dialog.fileName;
    const EncryptOutcome outcome = writeEncryptedFile(*input, target);
    report(outcome, target);
  }

 private:
  std::optional<CheckedInput> checkInput() {
    CheckedInput input;
    input.path = window_.ReadPathBox();
    input.extension = ExtensionPart(input.path, conventions_);
    BoxedPassword password = ReadPasswordBoxes(window_, conventions_, Confirmation::Required);
    if (!password.bytes) return fail(password.refusal);
    input.passwordBytes = std::move(*password.bytes);
    // A folder or a wildcard pattern may "exist", but it is no file to encrypt.
    if (files_.Kind(input.path) != PathKind::RegularFile) return fail(Text::FileMissing);
    if (const std::optional<Text> problem = sourceProblem(input.path)) return fail(*problem);
    return input;
  }

  // A source that cannot be read or is too large is refused before the user
  // is asked where to save it. The write checks again.
  std::optional<Text> sourceProblem(const std::string& path) {
    const std::unique_ptr<File> source = files_.OpenRegular(path, Share::ReadWrite);
    const std::optional<std::int64_t> size = source ? source->Size() : std::nullopt;
    if (!size) return Text::ReadSourceFailed;
    if (*size > kMaxContentLength) return Text::TooLarge;
    return std::nullopt;
  }

  EncryptOutcome writeEncryptedFile(const CheckedInput& input, const std::string& target) {
    CaptionWhileWorking caption(messages_, Text::EncryptingCaption);
    const EncryptOutcome outcome =
        EncryptFileTo(files_, input.path, target, input.passwordBytes, &caption, PolicyAfterSaveDialog(files_, target));
    caption.Finished();
    return outcome;
  }

  void report(EncryptOutcome outcome, const std::string& target) {
    if (const std::optional<Text> failure = FailureText(outcome)) {
      messages_.ShowError(*failure);
      return;
    }
    window_.SetPathBox(target);
    messages_.ShowSuccess(EncryptedSuccessMessage(target, conventions_.charset));
  }

  std::nullopt_t fail(Text message) {
    messages_.ShowError(message);
    return std::nullopt;
  }

  JobWindow& window_;
  Files& files_;
  const PathConventions& conventions_;
  JobMessages messages_{window_, conventions_.charset};
};

}  // namespace

void EncryptJob(JobWindow& window, Files& files, const PathConventions& conventions) {
  EncryptRun(window, files, conventions).Run();
}

}  // namespace zorvanel
