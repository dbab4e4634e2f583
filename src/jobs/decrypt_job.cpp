#include "jobs/decrypt_job.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "container/encrypted_file.h"
#include "jobs/file_encryption.h"
#include "jobs/outcome_texts.h"
#include "jobs/output_namer.h"
#include "jobs/payload_layout.h"
#include "jobs/payload_reader.h"
#include "jobs/staged_output.h"

namespace zorvanel {
namespace {

// Digests the content as it passes and keeps none of it.
class DiscardingSink : public ContentSink {
 public:
  bool Accept(std::span<const std::uint8_t>) override { return true; }
  bool Restart() override { return true; }
};

// The whole content, verified; held only when it is small enough.
struct VerifiedContent {
  bool kept = false;
  ByteBlock bytes;
};

// The failure's message, or nothing.
std::optional<Text> WriteWholeFile(Files& files, const std::string& target, std::span<const std::uint8_t> bytes,
                                   TargetPolicy policy) {
  const PathKind kind = files.Kind(target);
  if (kind == PathKind::Folder || kind == PathKind::Other) return Text::TargetNotRegular;
  std::unique_ptr<StagedOutput> staged = StagedOutput::Create(files, target);
  if (!staged) return Text::WriteDecryptedFailed;
  if (!bytes.empty() && !staged->file().Write(bytes)) return Text::WriteDecryptedFailed;
  switch (staged->Commit(policy == TargetPolicy::MayReplace)) {
    case Publication::Published: return std::nullopt;
    case Publication::TargetExists: return Text::TargetExists;
    case Publication::TargetNotRegular: return Text::TargetNotRegular;
    case Publication::Failed: return Text::WriteDecryptedFailed;
  }
  return Text::WriteDecryptedFailed;
}

class DecryptRun {
 public:
  DecryptRun(JobWindow& window, Files& files, const PathConventions& conventions, std::int64_t keptContentLimit)
      : window_(window), files_(files), conventions_(conventions), keptContentLimit_(keptContentLimit) {}

  void Run() {
    path_ = window_.ReadPathBox();
    extension_ = ExtensionPart(path_, conventions_);
    if (!readPassword()) return;
    std::optional<VerifiedContent> content = verify();
    if (!content) return;

    FileDialogSettings dialog;
    prepareSaveDialog(dialog, extension_, path_, Text::DecryptedPrefix, conventions_);
    if (!window_.OpenSaveDialog(dialog)) {
      window_.SetCaption(text(Text::ProductCaption));
      return;
    }
    const std::string target = dialog.fileName;
    const TargetPolicy policy = PolicyAfterSaveDialog(files_, target);
    window_.SetCaption(text(Text::DecryptingCaption));
    const std::optional<Text> failure = write(*content, target, policy);
    window_.SetCaption(text(Text::ProductCaption));
    if (failure) {
      showError(*failure);
      return;
    }
    window_.SetPathBox(target);
    window_.ShowMessage(DecryptedSuccessMessage(target, conventions_.charset), MessageIcon::Information,
                        text(Text::SuccessTitle));
  }

 private:
  bool readPassword() {
    const std::string password = window_.ReadPasswordBox();
    if (password.empty()) return fail(Text::EnterPassword);
    std::optional<std::string> bytes = conventions_.passwordBytes(password);
    if (!bytes) return fail(Text::PasswordUnrepresentable);
    passwordBytes_ = std::move(*bytes);
    return true;
  }

  // Marker, password and content digest, in that order, before any target is
  // asked for. Each failure message shows while the file is still open.
  std::optional<VerifiedContent> verify() {
    // A folder may open for reading on some systems; it is no encrypted file.
    std::unique_ptr<EncryptedFile> file;
    if (files_.Kind(path_) == PathKind::RegularFile) {
      file = EncryptedFile::Open(files_, path_, kOpenRead, kShareReadWrite, passwordBytes_, kPayloadPlainPrefix);
    }
    if (!file) return failed(Text::OpenEncryptedFailed);
    PayloadReader reader(*file);
    if (reader.readMagic() != PayloadCheck::Good) return failed(Text::NotEncrypted);
    if (reader.checkPassword(passwordBytes_) != PayloadCheck::Good) return failed(Text::WrongPassword);

    window_.SetCaption(text(Text::VerifyingCaption));
    VerifiedContent content;
    content.kept = file->Size().value_or(0) - kContentPosition <= keptContentLimit_;
    PayloadCheck check = PayloadCheck::ContentTampered;
    if (content.kept) {
      check = reader.readContent(content.bytes);
    } else {
      DiscardingSink discard;
      check = reader.readContent(discard, nullptr);
    }
    if (check != PayloadCheck::Good) {
      showError(Text::ContentTampered);
      file.reset();
      window_.SetCaption(text(Text::ProductCaption));
      return std::nullopt;
    }
    return content;
  }

  // Writes the verified content to target; the failure's message, or nothing.
  std::optional<Text> write(const VerifiedContent& content, const std::string& target, TargetPolicy policy) {
    if (content.kept) return WriteWholeFile(files_, target, content.bytes, policy);
    // Replacing the encrypted file itself is safe: the rename comes last.
    return FailureText(DecryptFileTo(files_, path_, target, passwordBytes_, /*allowTargetIsSource=*/true, nullptr,
                                     policy));
  }

  bool fail(Text message) {
    showError(message);
    return false;
  }
  std::nullopt_t failed(Text message) {
    showError(message);
    return std::nullopt;
  }
  void showError(Text message) {
    window_.ShowMessage(text(message), MessageIcon::Error, text(Text::ErrorTitle));
  }
  std::string_view text(Text which) const { return TextOf(which, conventions_.charset); }

  JobWindow& window_;
  Files& files_;
  const PathConventions& conventions_;
  const std::int64_t keptContentLimit_;
  std::string path_;
  std::string extension_;
  std::string passwordBytes_;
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
