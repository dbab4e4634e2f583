#include "jobs/decrypt_job.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "payload/content_sinks.h"
#include "engine/file_encryption.h"
#include "jobs/job_messages.h"
#include "engine/outcome_texts.h"
#include "jobs/output_namer.h"
#include "jobs/password_boxes.h"
#include "engine/staged_output.h"

namespace zorvanel {
namespace {

class DecryptRun {
 public:
  DecryptRun(JobWindow& window, Files& files, const PathConventions& conventions, std::int64_t keptContentLimit)
      : window_(window), files_(files), conventions_(conventions), kept_(keptContentLimit) {}

  void Run() {
    path_ = window_.ReadPathBox();
    extension_ = ExtensionPart(path_, conventions_);
    if (!readPassword()) return;
    if (!verify()) return;

    // The verifying caption stays while the user chooses where to save.
    FileDialogSettings dialog;
    prepareSaveDialog(dialog, extension_, path_, Text::DecryptedPrefix, conventions_);
    if (!window_.OpenSaveDialog(dialog)) {
      messages_.SetCaption(Text::ProductCaption);
      return;
    }
    const std::string target = dialog.fileName;
    const TargetPolicy policy = PolicyAfterSaveDialog(files_, target);
    messages_.SetCaption(Text::DecryptingCaption);
    const std::optional<Text> failure = write(target, policy);
    messages_.SetCaption(Text::ProductCaption);
    if (failure) {
      messages_.ShowError(*failure);
      return;
    }
    window_.SetPathBox(target);
    messages_.ShowSuccess(DecryptedSuccessMessage(target, conventions_.charset, messages_.language()));
  }

 private:
  bool readPassword() {
    password_ = ReadPasswordBoxes(window_, conventions_, Confirmation::NotRequired);
    if (!password_.bytes) return fail(password_.refusal);
    return true;
  }

  // Marker, password and content digest, in that order, through the same
  // engine check as the command line's, before any target is asked for.
  // The verifying caption shows from the content on; a failure's message
  // shows under it, and the product caption comes back afterwards.
  bool verify() {
    CaptionWhileWorking caption(messages_, Text::VerifyingCaption);
    const DecryptOutcome outcome = VerifyEncryptedFile(files_, path_, password_.keys(), kept_, &caption);
    if (const std::optional<Text> failure = FailureText(outcome)) {
      messages_.ShowError(*failure);
      caption.Finished();
      return false;
    }
    return true;
  }

  // Writes the verified content to target; the failure's message, or nothing.
  std::optional<Text> write(const std::string& target, TargetPolicy policy) {
    if (kept_.kept()) return FailureText(WriteContentTo(files_, target, kept_.bytes(), policy));
    // Too large to keep: read and checked again, straight into the target.
    // Replacing the encrypted file itself is safe: the rename comes last.
    return FailureText(DecryptFileTo(files_, path_, target, password_.keys(), nullptr,
                                     OutputRules{.policy = policy, .sourceAsTarget = SourceAsTarget::Allowed}));
  }

  bool fail(Text message) {
    messages_.ShowError(message);
    return false;
  }

  JobWindow& window_;
  Files& files_;
  const PathConventions& conventions_;
  JobMessages messages_{window_, conventions_.charset};
  KeepingSink kept_;
  std::string path_;
  std::string extension_;
  BoxedPassword password_;
};

}  // namespace

void DecryptJob(JobWindow& window, Files& files, const PathConventions& conventions) {
  DecryptJobWithKeptLimit(window, files, conventions, kKeptContentLimit);
}

void DecryptJobWithKeptLimit(JobWindow& window, Files& files, const PathConventions& conventions,
                             std::int64_t keptContentLimit) {
  DecryptRun(window, files, conventions, keptContentLimit).Run();
}

}  // namespace zorvanel
