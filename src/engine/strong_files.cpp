/*
 * Runs the strong format for named files: encrypting a source into a staged target, and verifying
 * or decrypting a strong source. CheckStrong reads the header and then the password, deriving the
 * key, and hands back the open file and reader for the content pass. Staged writes go through
 * WriteStaged; when the source is to be removed, its state is taken before writing and a hash of
 * the content is kept for the removal step.
 */
#include "engine/strong_files.h"

#include <array>
#include <memory>
#include <optional>

#include "engine/derivation_relay.h"
#include "engine/output_steps.h"
#include "engine/strong_outcomes.h"
#include "engine/preflight.h"
#include "engine/source_removal_step.h"
#include "platform/source_removal.h"
#include "strong/strong_reader.h"
#include "strong/strong_writer.h"

namespace zorvanel {
namespace {

// The raw 32 hash bytes as a byte string, not hex text.
std::string HashText(const std::array<std::uint8_t, 32>& hash) { return std::string(hash.begin(), hash.end()); }

// A strong file opened and checked up to its content: header and password.
struct CheckedStrong {
  // Stays SourceUnopenable when no file was given.
  DecryptOutcome outcome = DecryptOutcome::SourceUnopenable;
  std::unique_ptr<File> read;
  std::unique_ptr<StrongReader> reader;
};

CheckedStrong CheckStrong(std::unique_ptr<File> input, const PasswordKeys& password, ProgressListener* progress) {
  CheckedStrong checked;
  checked.read = std::move(input);
  if (!checked.read) return checked;
  checked.reader = std::make_unique<StrongReader>(*checked.read);
  checked.outcome = ToDecryptOutcome(checked.reader->ReadHeader());
  if (checked.outcome != DecryptOutcome::Verified) return checked;
  // The header is good but the password has no strong-format spelling (strongBytes empty), read as
  // PasswordNotUtf8.
  if (!password.strongBytes()) {
    checked.outcome = DecryptOutcome::PasswordNotUtf8;
    return checked;
  }
  DerivationRelay relay(progress);
  checked.outcome = ToDecryptOutcome(checked.reader->CheckPassword(*password.strongBytes(), &relay));
  // A stop asked while the key was derived takes effect now.
  if (checked.outcome == DecryptOutcome::Verified && StopAsked(progress)) checked.outcome = DecryptOutcome::Stopped;
  return checked;
}

// Every strong source opens with Share::ReadWrite, whatever the use.
std::unique_ptr<File> OpenStrong(Files& files, const std::string& source, SourceUse use) {
  return OpenSource(files, source, Share::ReadWrite, use);
}

}  // namespace

EncryptOutcome EncryptStrongFileTo(Files& files, const std::string& source, const std::string& target,
                                   const Encryption& encryption, ProgressListener* progress,
                                   const OutputRules& rules) {
  SourceToEncrypt input = OpenSourceToEncrypt(files, source, Share::ReadOnly, UseOf(rules), FileFormat::Strong);
  if (input.refusal) return *input.refusal;
  // The target is judged before the key is derived, so a refusal costs no derivation.
  if (const auto refused = EncryptTargetRefusal(files, source, target, rules, StagingTrial::Skipped)) return *refused;
  // Taken before writing, so the removal step can compare the source against it; nothing here
  // later reads as SourceNotRemovable.
  const std::optional<FileState> before = rules.removeSource ? StateOf(*input.file) : std::nullopt;

  DerivationRelay relay(progress);
  const std::optional<StrongKeying> keying = encryption.Keying(&relay);
  if (!keying) return EncryptOutcome::KeyNotDerived;
  if (StopAsked(progress)) return EncryptOutcome::Stopped;

  std::array<std::uint8_t, 32> hash{};
  const EncryptOutcome named =
      WriteStaged<EncryptOutcome>(files, target, rules, progress, [&](std::unique_ptr<StagedOutput>& staged) {
        if (progress != nullptr) progress->Started();
        // The content hash is gathered only when the source will be removed; the size comes from
        // the open source.
        const StrongWriteOptions options{input.file->Size(), rules.removeSource ? &hash : nullptr};
        return FailureOf(ToEncryptOutcome(WriteStrongFile(*input.file, staged->file(), *keying, options, progress)));
      });
  // Removal runs only after the target was named, with the content hash as text.
  if (named != EncryptOutcome::Written || !rules.removeSource) return named;
  if (!before) return EncryptOutcome::SourceNotRemovable;
  const std::string hashText = HashText(hash);
  return RemoveStrongEncryptedSource(files, {rules, source, *input.file, *before, target, hashText}, encryption.password());
}

DecryptOutcome VerifyStrongFile(Files& files, const std::string& source, const PasswordKeys& password,
                                ContentSink& sink, ProgressListener* progress) {
  CheckedStrong checked = CheckStrong(OpenStrong(files, source, SourceUse::Kept), password, progress);
  if (checked.outcome != DecryptOutcome::Verified) return checked.outcome;
  if (progress != nullptr) progress->Started();
  return ToDecryptOutcome(checked.reader->ReadContent(sink, progress));
}

DecryptOutcome DecryptStrongFileTo(Files& files, const std::string& source, const std::string& target,
                                   const PasswordKeys& password, ProgressListener* progress,
                                   const OutputRules& rules) {
  std::unique_ptr<File> input = OpenStrong(files, source, UseOf(rules));
  if (!input) return DecryptOutcome::SourceUnopenable;
  // The source is opened before the target is judged, so an unopenable source is reported first.
  if (const auto refused = DecryptTargetRefusal(files, source, target, rules, StagingTrial::Skipped)) return *refused;
  CheckedStrong checked = CheckStrong(std::move(input), password, progress);
  if (checked.outcome != DecryptOutcome::Verified) return checked.outcome;
  // The state is taken after the password checked out, before any content is written.
  const std::optional<FileState> before = rules.removeSource ? StateOf(*checked.read) : std::nullopt;

  std::string hashText;
  const DecryptOutcome named = WriteStaged<DecryptOutcome>(
      files, target, rules, progress, [&](std::unique_ptr<StagedOutput>& staged) -> std::optional<DecryptOutcome> {
        if (progress != nullptr) progress->Started();
        StagedSink sink(files, target, rules, staged);
        // Hashing is switched on before the content is read, so the hash covers the whole content.
        if (rules.removeSource) checked.reader->HashContent();
        const DecryptOutcome content = ToDecryptOutcome(checked.reader->ReadContent(sink, progress));
        if (const std::optional<DecryptOutcome> failed = FailureOf(content, sink.writeFailed())) return failed;
        // As with the compatible format: the source closes before the rename,
        // which may replace it, unless it is to be removed (never the target).
        hashText = HashText(checked.reader->contentHash());
        // The reader goes first, since it was built on *checked.read.
        if (!rules.removeSource) {
          checked.reader.reset();
          checked.read.reset();
        }
        return std::nullopt;
      });
  // Any outcome but Written, or no removal asked, ends here.
  if (named != DecryptOutcome::Written || !rules.removeSource) return named;
  if (!before) return DecryptOutcome::SourceNotRemovable;
  return RemoveStrongDecryptedSource(files, {rules, source, *checked.read, *before, target, hashText});
}

}  // namespace zorvanel
