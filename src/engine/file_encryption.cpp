#include "engine/file_encryption.h"

#include <memory>
#include <optional>

#include "container/digest_text.h"
#include "container/encrypted_file.h"
#include "payload/content_sinks.h"
#include "payload/payload_layout.h"
#include "payload/payload_writer.h"
#include "platform/source_removal.h"
#include "engine/lent_file.h"
#include "engine/preflight.h"
#include "engine/source_removal_step.h"
#include "engine/run_outputs.h"
#include "engine/staged_output.h"
#include "engine/payload_outcomes.h"
#include "engine/output_steps.h"
#include "engine/strong_files.h"

namespace zorvanel {
namespace {

// Writes the whole payload into the staged file and closes it. The encrypted
// file owns the handle and is gone when this returns, so the staged output can
// name or discard the staged file.
EncryptOutcome WritePayload(StagedOutput& staged, File& source, std::string_view password,
                            ProgressListener* progress, std::string& contentDigest) {
  std::unique_ptr<EncryptedFile> target = EncryptedFile::Adopt(staged.TakeFile(), password, kPayloadPlainPrefix);
  if (!target) return EncryptOutcome::TargetNotCreated;
  PayloadWriter writer(*target);
  const EncryptOutcome streamed = ToEncryptOutcome(writer.writePayload(DigestText(password), source, progress));
  if (streamed != EncryptOutcome::Written) return streamed;
  contentDigest = writer.contentDigest();
  return target->Close() ? EncryptOutcome::Written : EncryptOutcome::TargetWriteFailed;
}

// An encrypted file opened and checked up to its content: the marker and the
// password. The reader stands at the content digest.
struct CheckedSource {
  DecryptOutcome outcome = DecryptOutcome::SourceUnopenable;
  std::unique_ptr<File> read;  // the source itself, open as long as this lives
  std::unique_ptr<EncryptedFile> file;
  std::unique_ptr<PayloadReader> reader;
};

// Opening refuses anything but a regular file (a folder, a pipe, a device).
std::unique_ptr<File> OpenEncrypted(Files& files, const std::string& source, SourceUse use) {
  return OpenSource(files, source, Share::ReadWrite, use);
}

// input: the encrypted file, just opened, or nothing when it could not be.
CheckedSource CheckedWith(std::unique_ptr<File> input, std::string_view password) {
  CheckedSource checked;
  checked.read = std::move(input);
  if (!checked.read) return checked;
  checked.file = EncryptedFile::Adopt(std::make_unique<LentFile>(*checked.read), password, kPayloadPlainPrefix);
  if (!checked.file) return checked;
  checked.reader = std::make_unique<PayloadReader>(*checked.file);
  checked.outcome = ToDecryptOutcome(checked.reader->readHeader(password));
  return checked;
}

// The password's own bytes first; its older spelling only when those are
// wrong, on the file opened again (a rare path: only files of older builds).
CheckedSource Checked(Files& files, const std::string& source, std::unique_ptr<File> input,
                      const PasswordKeys& password, SourceUse use) {
  CheckedSource checked = CheckedWith(std::move(input), password.bytes());
  const std::optional<std::string_view> older = password.olderBytes();
  if (checked.outcome != DecryptOutcome::WrongPassword || !older) return checked;
  return CheckedWith(OpenEncrypted(files, source, use), *older);
}

}  // namespace

TargetPolicy PolicyAfterSaveDialog(Files& files, const std::string& target) {
  return files.Exists(target) ? TargetPolicy::MayReplace : TargetPolicy::CreateOnly;
}

EncryptOutcome EncryptFileTo(Files& files, const std::string& source, const std::string& target,
                             std::string_view password, ProgressListener* progress, TargetPolicy policy) {
  return EncryptFileTo(files, source, target, password, progress, OutputRules{.policy = policy});
}

EncryptOutcome EncryptFileTo(Files& files, const std::string& source, const std::string& target,
                             std::string_view password, ProgressListener* progress, const OutputRules& rules) {
  // Others may go on reading the source, but nobody may change it under us.
  SourceToEncrypt input = OpenSourceToEncrypt(files, source, Share::ReadOnly, UseOf(rules));
  if (input.refusal) return *input.refusal;
  if (const auto refused = EncryptTargetRefusal(files, source, target, rules, StagingTrial::Skipped)) return *refused;

  const std::optional<FileState> before = rules.removeSource ? StateOf(*input.file) : std::nullopt;

  std::string contentDigest;
  const EncryptOutcome named =
      WriteStaged<EncryptOutcome>(files, target, rules, progress, [&](std::unique_ptr<StagedOutput>& staged) {
        if (progress != nullptr) progress->Started();
        return FailureOf(WritePayload(*staged, *input.file, password, progress, contentDigest));
      });
  if (named != EncryptOutcome::Written || !rules.removeSource) return named;
  // Where the system cannot tell what the open file is, it cannot be removed safely.
  if (!before) return EncryptOutcome::SourceNotRemovable;
  return RemoveEncryptedSource(files, {rules, source, *input.file, *before, target, contentDigest}, password);
}

EncryptOutcome EncryptFileTo(Files& files, const std::string& source, const std::string& target,
                             const Encryption& encryption, ProgressListener* progress, const OutputRules& rules) {
  if (encryption.format() == FileFormat::Strong) {
    return EncryptStrongFileTo(files, source, target, encryption, progress, rules);
  }
  return EncryptFileTo(files, source, target, encryption.password(), progress, rules);
}

DecryptOutcome VerifyEncryptedFile(Files& files, const std::string& source, const PasswordKeys& password,
                                   ContentSink& sink, ProgressListener* progress) {
  if (FormatOfFile(files, source) == FileFormat::Strong) return VerifyStrongFile(files, source, password, sink, progress);
  CheckedSource checked =
      Checked(files, source, OpenEncrypted(files, source, SourceUse::Kept), password, SourceUse::Kept);
  if (checked.outcome != DecryptOutcome::Verified) return checked.outcome;
  if (progress != nullptr) progress->Started();
  return ToDecryptOutcome(checked.reader->readContent(sink, progress));
}

DecryptOutcome VerifyFile(Files& files, const std::string& source, const PasswordKeys& password,
                          ProgressListener* progress) {
  DiscardingSink discard;
  return VerifyEncryptedFile(files, source, password, discard, progress);
}

DecryptOutcome DecryptFileTo(Files& files, const std::string& source, const std::string& target,
                             const PasswordKeys& password, ProgressListener* progress, TargetPolicy policy) {
  return DecryptFileTo(files, source, target, password, progress, OutputRules{.policy = policy});
}

DecryptOutcome DecryptFileTo(Files& files, const std::string& source, const std::string& target,
                             const PasswordKeys& password, ProgressListener* progress, const OutputRules& rules) {
  if (FormatOfFile(files, source) == FileFormat::Strong) {
    return DecryptStrongFileTo(files, source, target, password, progress, rules);
  }
  // The source is opened first: a missing one is refused before the target is looked at.
  std::unique_ptr<File> input = OpenEncrypted(files, source, UseOf(rules));
  if (!input) return DecryptOutcome::SourceUnopenable;
  if (const auto refused = DecryptTargetRefusal(files, source, target, rules, StagingTrial::Skipped)) return *refused;
  CheckedSource checked = Checked(files, source, std::move(input), password, UseOf(rules));
  if (checked.outcome != DecryptOutcome::Verified) return checked.outcome;
  const std::optional<FileState> before = rules.removeSource ? StateOf(*checked.read) : std::nullopt;

  const DecryptOutcome named = WriteStaged<DecryptOutcome>(
      files, target, rules, progress, [&](std::unique_ptr<StagedOutput>& staged) -> std::optional<DecryptOutcome> {
        if (progress != nullptr) progress->Started();
        StagedSink sink(files, target, rules, staged);
        const DecryptOutcome content = ToDecryptOutcome(checked.reader->readContent(sink, progress));
        if (const std::optional<DecryptOutcome> failed = FailureOf(content, sink.writeFailed())) return failed;
        checked.file->Close();
        // The source closes before the rename, which may replace the source
        // itself; a source to be removed is never the target and stays open,
        // so that its removal can make sure it is still the file read.
        if (!rules.removeSource) checked.read.reset();
        return std::nullopt;
      });
  if (named != DecryptOutcome::Written || !rules.removeSource) return named;
  if (!before) return DecryptOutcome::SourceNotRemovable;
  return RemoveDecryptedSource(files,
                               {rules, source, *checked.read, *before, target, checked.reader->storedDigest()});
}

DecryptOutcome WriteContentTo(Files& files, const std::string& target, std::span<const std::uint8_t> content,
                              TargetPolicy policy) {
  const OutputRules rules{.policy = policy, .sourceAsTarget = SourceAsTarget::Allowed};
  return WriteStagedAfterLook<DecryptOutcome>(
      files, target, rules, nullptr, [&](std::unique_ptr<StagedOutput>& staged) -> std::optional<DecryptOutcome> {
        if (!content.empty() && !staged->file().Write(content)) return DecryptOutcome::TargetWriteFailed;
        return std::nullopt;
      });
}

}  // namespace zorvanel
