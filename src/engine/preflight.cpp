#include "engine/preflight.h"

#include "engine/run_outputs.h"
#include "engine/staged_output.h"
#include "payload/payload_layout.h"
#include "payload/payload_reader.h"
#include "container/encrypted_file.h"
#include "engine/strong_outcomes.h"
#include "strong/strong_reader.h"

namespace zorvanel {
namespace {

// What an existing target may not be.
template <typename Outcome>
std::optional<Outcome> ExistingTargetRefusal(Files& files, const std::optional<std::string>& source,
                                             const std::string& target, const OutputRules& rules) {
  if (rules.sourceAsTarget == SourceAsTarget::Refused && source && files.SameFile(*source, target)) {
    return Outcome::TargetIsSource;
  }
  // Not even replacing turns a folder, a device or a pipe into a file.
  const PathKind kind = files.Kind(target);
  if (kind == PathKind::Folder || kind == PathKind::Other) return Outcome::TargetNotRegular;
  if (rules.run != nullptr && rules.run->Holds(target)) return Outcome::TargetTaken;
  if (rules.policy == TargetPolicy::CreateOnly) return Outcome::TargetExists;
  return std::nullopt;
}

template <typename Outcome>
std::optional<Outcome> TargetRefusal(Files& files, const std::optional<std::string>& source, const std::string& target,
                                     const OutputRules& rules, StagingTrial trial) {
  if (rules.sourceAsTarget == SourceAsTarget::Refused && target == source) return Outcome::TargetIsSource;
  // Usually nothing is there yet (in a run over many files, nearly always):
  // then one look settles every rule below, since nothing there is no source,
  // no folder and no output of the run.
  const bool lookedAlready = rules.targetSeenMissing && rules.policy == TargetPolicy::CreateOnly;
  if (!lookedAlready && files.Exists(target)) {
    if (const auto refused = ExistingTargetRefusal<Outcome>(files, source, target, rules)) return refused;
  }
  if (trial == StagingTrial::Made && !StagedOutput::Create(files, target, rules.folders)) {
    return Outcome::TargetNotCreated;
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<File> OpenSource(Files& files, const std::string& source, Share share, SourceUse use) {
  return use == SourceUse::Removed ? files.OpenRegularToRemove(source, share) : files.OpenRegular(source, share);
}

SourceToEncrypt OpenSourceToEncrypt(Files& files, const std::string& source, Share share, SourceUse use,
                                    FileFormat format) {
  // The open refuses anything but a regular file; only a refusal needs a
  // second look, to tell a missing source from an unreadable one.
  std::unique_ptr<File> file = OpenSource(files, source, share, use);
  if (!file && files.Kind(source) != PathKind::RegularFile) return {nullptr, EncryptOutcome::SourceMissing};
  const std::optional<std::int64_t> size = file ? file->Size() : std::nullopt;
  if (!size) return {nullptr, EncryptOutcome::SourceUnreadable};
  if (format == FileFormat::Compatible && *size > kMaxContentLength) return {nullptr, EncryptOutcome::TooLarge};
  return {std::move(file), std::nullopt};
}

std::optional<EncryptOutcome> EncryptSourceRefusal(Files& files, const std::string& source) {
  return OpenSourceToEncrypt(files, source, Share::ReadWrite).refusal;
}

std::optional<DecryptOutcome> DecryptSourceRefusal(Files& files, const std::string& source) {
  // A folder opens for reading on some systems; it is no encrypted file either way.
  if (files.Kind(source) != PathKind::RegularFile) return DecryptOutcome::SourceUnopenable;
  return std::nullopt;
}

std::optional<DecryptOutcome> MarkerRefusal(Files& files, const std::string& source) {
  if (const auto refused = DecryptSourceRefusal(files, source)) return refused;
  std::unique_ptr<File> opened = files.OpenRegular(source, Share::ReadWrite);
  if (!opened) return DecryptOutcome::SourceUnopenable;
  // A strong file's header says all a reader needs to know before the key:
  // its version and what its derivation costs.
  StrongReader strong(*opened);
  const StrongCheck header = strong.ReadHeader();
  if (header != StrongCheck::NotStrong) {
    const DecryptOutcome outcome = ToDecryptOutcome(header);
    return outcome == DecryptOutcome::Verified ? std::nullopt : std::optional(outcome);
  }
  if (!opened->Seek(0, Origin::Begin)) return DecryptOutcome::SourceUnopenable;
  std::unique_ptr<EncryptedFile> file = EncryptedFile::Adopt(std::move(opened), {}, kPayloadPlainPrefix);
  if (!file) return DecryptOutcome::SourceUnopenable;
  if (PayloadReader(*file).readMagic() != PayloadCheck::Good) return DecryptOutcome::NotEncrypted;
  return std::nullopt;
}

std::optional<EncryptOutcome> EncryptTargetRefusal(Files& files, const std::optional<std::string>& source,
                                                   const std::string& target, const OutputRules& rules,
                                                   StagingTrial trial) {
  return TargetRefusal<EncryptOutcome>(files, source, target, rules, trial);
}

std::optional<DecryptOutcome> DecryptTargetRefusal(Files& files, const std::optional<std::string>& source,
                                                   const std::string& target, const OutputRules& rules,
                                                   StagingTrial trial) {
  return TargetRefusal<DecryptOutcome>(files, source, target, rules, trial);
}

std::optional<EncryptOutcome> EncryptSourceRefusal(Files& files, const std::string& source, FileFormat format) {
  return OpenSourceToEncrypt(files, source, Share::ReadWrite, SourceUse::Kept, format).refusal;
}

}  // namespace zorvanel
