#include "engine/preflight.h"

#include "engine/run_outputs.h"
#include "engine/staged_output.h"
#include "payload/payload_layout.h"
#include "payload/payload_reader.h"
#include "container/encrypted_file.h"

namespace zorvanel {
namespace {

template <typename Outcome>
std::optional<Outcome> TargetRefusal(Files& files, const std::string& source, const std::string& target,
                                     const OutputRules& rules, StagingTrial trial) {
  if (rules.sourceAsTarget == SourceAsTarget::Refused && (target == source || files.SameFile(source, target))) {
    return Outcome::TargetIsSource;
  }
  // Not even replacing turns a folder, a device or a pipe into a file.
  const PathKind kind = files.Kind(target);
  if (kind == PathKind::Folder || kind == PathKind::Other) return Outcome::TargetNotRegular;
  if (rules.run != nullptr && rules.run->Holds(target)) return Outcome::TargetTaken;
  if (rules.policy == TargetPolicy::CreateOnly && files.Exists(target)) return Outcome::TargetExists;
  if (trial == StagingTrial::Made && !StagedOutput::Create(files, target, rules.folders)) {
    return Outcome::TargetNotCreated;
  }
  return std::nullopt;
}

}  // namespace

SourceToEncrypt OpenSourceToEncrypt(Files& files, const std::string& source, Share share) {
  if (files.Kind(source) != PathKind::RegularFile) return {nullptr, EncryptOutcome::SourceMissing};
  std::unique_ptr<File> file = files.OpenRegular(source, share);
  const std::optional<std::int64_t> size = file ? file->Size() : std::nullopt;
  if (!size) return {nullptr, EncryptOutcome::SourceUnreadable};
  if (*size > kMaxContentLength) return {nullptr, EncryptOutcome::TooLarge};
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
  std::unique_ptr<EncryptedFile> file =
      EncryptedFile::Adopt(files.OpenRegular(source, Share::ReadWrite), {}, kPayloadPlainPrefix);
  if (!file) return DecryptOutcome::SourceUnopenable;
  if (PayloadReader(*file).readMagic() != PayloadCheck::Good) return DecryptOutcome::NotEncrypted;
  return std::nullopt;
}

std::optional<EncryptOutcome> EncryptTargetRefusal(Files& files, const std::string& source, const std::string& target,
                                                   const OutputRules& rules, StagingTrial trial) {
  return TargetRefusal<EncryptOutcome>(files, source, target, rules, trial);
}

std::optional<DecryptOutcome> DecryptTargetRefusal(Files& files, const std::string& source, const std::string& target,
                                                   const OutputRules& rules, StagingTrial trial) {
  return TargetRefusal<DecryptOutcome>(files, source, target, rules, trial);
}

}  // namespace zorvanel
