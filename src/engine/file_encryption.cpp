#include "engine/file_encryption.h"

#include <memory>
#include <optional>

#include "container/digest_text.h"
#include "container/encrypted_file.h"
#include "payload/content_sinks.h"
#include "payload/payload_layout.h"
#include "payload/payload_writer.h"
#include "engine/run_outputs.h"
#include "engine/staged_output.h"

namespace zorvanel {
namespace {

EncryptOutcome ToEncryptOutcome(StreamResult result) {
  switch (result) {
    case StreamResult::Written: return EncryptOutcome::Written;
    case StreamResult::SourceReadFailed: return EncryptOutcome::SourceUnreadable;
    case StreamResult::TargetWriteFailed: return EncryptOutcome::TargetWriteFailed;
    case StreamResult::TooLarge: return EncryptOutcome::TooLarge;
  }
  return EncryptOutcome::TargetWriteFailed;
}

// Writes the whole payload into the staged file and closes it. The encrypted
// file owns the handle and is gone when this returns, so the staged output can
// name or discard the staged file.
EncryptOutcome WritePayload(StagedOutput& staged, File& source, std::string_view password,
                            ProgressListener* progress) {
  std::unique_ptr<EncryptedFile> target = EncryptedFile::Adopt(staged.TakeFile(), password, kPayloadPlainPrefix);
  if (!target) return EncryptOutcome::TargetNotCreated;
  PayloadWriter writer(*target);
  if (!writer.writeHeader(DigestText(password))) return EncryptOutcome::TargetWriteFailed;
  const EncryptOutcome streamed = ToEncryptOutcome(writer.streamContent(source, progress));
  if (streamed != EncryptOutcome::Written) return streamed;
  return target->Close() ? EncryptOutcome::Written : EncryptOutcome::TargetWriteFailed;
}

std::unique_ptr<StagedOutput> Stage(Files& files, const std::string& target, const OutputRules& rules) {
  return StagedOutput::Create(files, target, rules.folders);
}

// Receives the content into a staged output as it is read. A restart (the
// content turned out empty) starts over with a fresh staged file, since a
// file cannot be shortened through the seam.
class StagedSink : public ContentSink {
 public:
  StagedSink(Files& files, const std::string& target, const OutputRules& rules, std::unique_ptr<StagedOutput>& staged)
      : files_(files), target_(target), rules_(rules), staged_(staged) {}

  bool Accept(std::span<const std::uint8_t> bytes) override {
    writeFailed_ = !staged_->file().Write(bytes);
    return !writeFailed_;
  }
  bool Restart() override {
    staged_.reset();
    staged_ = Stage(files_, target_, rules_);
    writeFailed_ = staged_ == nullptr;
    return !writeFailed_;
  }
  [[nodiscard]] bool writeFailed() const { return writeFailed_; }

 private:
  Files& files_;
  const std::string& target_;
  const OutputRules& rules_;
  std::unique_ptr<StagedOutput>& staged_;
  bool writeFailed_ = false;
};

// The outcome that refuses a target before any work, or nothing: one that is
// not a regular file is refused, and, unless replacing is allowed, anything.
// An output of the same run there is refused either way.
template <typename Outcome>
std::optional<Outcome> TargetRefusal(Files& files, const std::string& target, const OutputRules& rules) {
  const PathKind kind = files.Kind(target);
  if (kind == PathKind::Folder || kind == PathKind::Other) return Outcome::TargetNotRegular;
  if (rules.run != nullptr && rules.run->Holds(target)) return Outcome::TargetTaken;
  if (rules.policy == TargetPolicy::CreateOnly && files.Exists(target)) return Outcome::TargetExists;
  return std::nullopt;
}

// What naming the finished output came to, as either engine's outcome.
template <typename Outcome>
Outcome OutcomeOf(Publication publication) {
  switch (publication) {
    case Publication::Published: return Outcome::Written;
    case Publication::TargetExists: return Outcome::TargetExists;
    case Publication::TargetNotRegular: return Outcome::TargetNotRegular;
    case Publication::Failed: return Outcome::TargetWriteFailed;
  }
  return Outcome::TargetWriteFailed;
}

// Gives the finished output its name, as the rules say.
template <typename Outcome>
Outcome Name(StagedOutput& staged, const std::string& target, const OutputRules& rules) {
  const bool mayReplace = rules.policy == TargetPolicy::MayReplace;
  if (rules.run == nullptr) return OutcomeOf<Outcome>(staged.Commit(mayReplace));
  const std::optional<Publication> named =
      rules.run->Publish(target, [&] { return staged.Commit(mayReplace); });
  return named ? OutcomeOf<Outcome>(*named) : Outcome::TargetTaken;
}

DecryptOutcome ToDecryptOutcome(PayloadCheck check) {
  switch (check) {
    case PayloadCheck::Good: return DecryptOutcome::Written;
    case PayloadCheck::NotEncrypted: return DecryptOutcome::NotEncrypted;
    case PayloadCheck::WrongPassword: return DecryptOutcome::WrongPassword;
    case PayloadCheck::ContentTampered: return DecryptOutcome::ContentTampered;
  }
  return DecryptOutcome::ContentTampered;
}

// An encrypted file opened and checked up to its content: the marker and the
// password. The reader stands at the content digest.
struct CheckedSource {
  DecryptOutcome outcome = DecryptOutcome::SourceUnopenable;
  std::unique_ptr<EncryptedFile> file;
  std::unique_ptr<PayloadReader> reader;
};

CheckedSource OpenChecked(Files& files, const std::string& source, std::string_view password) {
  CheckedSource checked;
  // A folder opens for reading on some systems; it is no encrypted file either way.
  if (files.Kind(source) != PathKind::RegularFile) return checked;
  std::unique_ptr<File> input = files.OpenRegular(source, Share::ReadWrite);
  if (!input) return checked;
  checked.file = EncryptedFile::Adopt(std::move(input), password, kPayloadPlainPrefix);
  if (!checked.file) return checked;
  checked.reader = std::make_unique<PayloadReader>(*checked.file);
  PayloadCheck check = checked.reader->readMagic();
  if (check == PayloadCheck::Good) check = checked.reader->checkPassword(password);
  checked.outcome = ToDecryptOutcome(check);
  return checked;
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
  if (files.Kind(source) != PathKind::RegularFile) return EncryptOutcome::SourceMissing;
  if (files.SameFile(source, target)) return EncryptOutcome::TargetIsSource;
  if (const auto refused = TargetRefusal<EncryptOutcome>(files, target, rules)) return *refused;
  // Others may go on reading the source, but nobody may change it under us.
  std::unique_ptr<File> input = files.OpenRegular(source, Share::ReadOnly);
  if (!input) return EncryptOutcome::SourceUnreadable;
  const std::optional<std::int64_t> size = input->Size();
  if (!size) return EncryptOutcome::SourceUnreadable;
  if (*size > kMaxContentLength) return EncryptOutcome::TooLarge;

  std::unique_ptr<StagedOutput> staged = Stage(files, target, rules);
  if (!staged) return EncryptOutcome::TargetNotCreated;
  if (progress != nullptr) progress->Started();
  const EncryptOutcome written = WritePayload(*staged, *input, password, progress);
  if (written != EncryptOutcome::Written) return written;
  return Name<EncryptOutcome>(*staged, target, rules);
}

DecryptOutcome VerifyEncryptedFile(Files& files, const std::string& source, std::string_view password,
                                   ContentSink& sink, ProgressListener* progress) {
  CheckedSource checked = OpenChecked(files, source, password);
  if (checked.outcome != DecryptOutcome::Written) return checked.outcome;
  if (progress != nullptr) progress->Started();
  const PayloadCheck content = checked.reader->readContent(sink, progress);
  return content == PayloadCheck::Good ? DecryptOutcome::Verified : ToDecryptOutcome(content);
}

DecryptOutcome VerifyFile(Files& files, const std::string& source, std::string_view password,
                          ProgressListener* progress) {
  DiscardingSink discard;
  return VerifyEncryptedFile(files, source, password, discard, progress);
}

DecryptOutcome DecryptFileTo(Files& files, const std::string& source, const std::string& target,
                             std::string_view password, ProgressListener* progress, TargetPolicy policy) {
  return DecryptFileTo(files, source, target, password, progress, OutputRules{.policy = policy});
}

DecryptOutcome DecryptFileTo(Files& files, const std::string& source, const std::string& target,
                             std::string_view password, ProgressListener* progress, const OutputRules& rules) {
  if (files.Kind(source) != PathKind::RegularFile) return DecryptOutcome::SourceUnopenable;
  if (rules.sourceAsTarget == SourceAsTarget::Refused && files.SameFile(source, target)) {
    return DecryptOutcome::TargetIsSource;
  }
  if (const auto refused = TargetRefusal<DecryptOutcome>(files, target, rules)) return *refused;
  CheckedSource checked = OpenChecked(files, source, password);
  if (checked.outcome != DecryptOutcome::Written) return checked.outcome;

  std::unique_ptr<StagedOutput> staged = Stage(files, target, rules);
  if (!staged) return DecryptOutcome::TargetNotCreated;
  if (progress != nullptr) progress->Started();
  StagedSink sink(files, target, rules, staged);
  const PayloadCheck content = checked.reader->readContent(sink, progress);
  if (sink.writeFailed()) return DecryptOutcome::TargetWriteFailed;
  if (content != PayloadCheck::Good) return ToDecryptOutcome(content);
  // The source closes before the rename, which may replace the source itself.
  checked.file->Close();
  return Name<DecryptOutcome>(*staged, target, rules);
}

DecryptOutcome WriteContentTo(Files& files, const std::string& target, std::span<const std::uint8_t> content,
                              TargetPolicy policy) {
  if (const auto refused = TargetRefusal<DecryptOutcome>(files, target, OutputRules{.policy = policy})) {
    return *refused;
  }
  std::unique_ptr<StagedOutput> staged = StagedOutput::Create(files, target, FolderRule::MustExist);
  if (!staged) return DecryptOutcome::TargetNotCreated;
  if (!content.empty() && !staged->file().Write(content)) return DecryptOutcome::TargetWriteFailed;
  return OutcomeOf<DecryptOutcome>(staged->Commit(policy == TargetPolicy::MayReplace));
}

}  // namespace zorvanel
