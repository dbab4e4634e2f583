#include "engine/strong_streams.h"

#include <memory>

#include "engine/derivation_relay.h"
#include "engine/output_steps.h"
#include "engine/preflight.h"
#include "engine/strong_outcomes.h"
#include "payload/content_sinks.h"
#include "strong/strong_reader.h"
#include "strong/strong_writer.h"

namespace zorvanel {
namespace {

EncryptOutcome WriteTo(File& source, bool sourceIsStream, File& destination, const Encryption& encryption,
                       ProgressListener* progress) {
  DerivationRelay relay(progress);
  const std::optional<StrongKeying> keying = encryption.Keying(&relay);
  if (!keying) return EncryptOutcome::KeyNotDerived;
  if (StopAsked(progress)) return EncryptOutcome::Stopped;
  if (progress != nullptr) progress->Started();
  const StrongWriteOptions options{sourceIsStream ? std::nullopt : source.Size(), nullptr};
  return ToEncryptOutcome(WriteStrongFile(source, destination, *keying, options, progress));
}

EncryptOutcome EncryptInputToFile(Files& files, File& input, const std::string& target, const Encryption& encryption,
                                  ProgressListener* progress, TargetPolicy policy) {
  const OutputRules rules{.policy = policy};
  if (const auto refused = EncryptTargetRefusal(files, std::string(), target, rules, StagingTrial::Skipped)) {
    return *refused;
  }
  std::unique_ptr<StagedOutput> staged = Stage(files, target, rules);
  if (!staged) return EncryptOutcome::TargetNotCreated;
  const EncryptOutcome written = WriteTo(input, true, staged->file(), encryption, progress);
  if (written != EncryptOutcome::Written) return written;
  return OutcomeOf<EncryptOutcome>(staged->Commit(policy == TargetPolicy::MayReplace));
}

// One pass over the spooled file from its start: every check, the content to sink.
DecryptOutcome ReadSpooled(File& spool, const PasswordKeys& password, ContentSink& sink, ProgressListener* progress) {
  if (!spool.Seek(0, Origin::Begin)) return DecryptOutcome::SpoolFailed;
  StrongReader reader(spool);
  const DecryptOutcome header = ToDecryptOutcome(reader.ReadHeader());
  if (header != DecryptOutcome::Written) return header;
  if (!password.strongBytes()) return DecryptOutcome::PasswordNotUtf8;
  DerivationRelay relay(progress);
  const DecryptOutcome checked = ToDecryptOutcome(reader.CheckPassword(*password.strongBytes(), &relay));
  if (checked != DecryptOutcome::Written) return checked;
  if (StopAsked(progress)) return DecryptOutcome::Stopped;
  if (progress != nullptr) progress->Started();
  return ToDecryptOutcome(reader.ReadContent(sink, progress));
}

DecryptOutcome DecryptSpooledToFile(Files& files, File& spool, const std::string& target,
                                    const PasswordKeys& password, ProgressListener* progress, TargetPolicy policy) {
  const OutputRules rules{.policy = policy};
  if (const auto refused = DecryptTargetRefusal(files, std::string(), target, rules, StagingTrial::Skipped)) {
    return *refused;
  }
  std::unique_ptr<StagedOutput> staged = Stage(files, target, rules);
  if (!staged) return DecryptOutcome::TargetNotCreated;
  FileSink sink(staged->file());
  const DecryptOutcome read = ReadSpooled(spool, password, sink, progress);
  if (sink.failed()) return DecryptOutcome::TargetWriteFailed;
  if (read != DecryptOutcome::Written) return read;
  return OutcomeOf<DecryptOutcome>(staged->Commit(policy == TargetPolicy::MayReplace));
}

}  // namespace

EncryptOutcome EncryptStrongWithStreams(Files& files, const std::string& source, const std::string& target,
                                        const StreamEnds& ends, const Encryption& encryption,
                                        ProgressListener* progress, TargetPolicy policy) {
  if (ends.input != nullptr && ends.output == nullptr) {
    return EncryptInputToFile(files, *ends.input, target, encryption, progress, policy);
  }
  if (ends.input != nullptr) return WriteTo(*ends.input, true, *ends.output, encryption, progress);
  SourceToEncrypt input = OpenSourceToEncrypt(files, source, Share::ReadOnly, SourceUse::Kept, FileFormat::Strong);
  if (input.refusal) return *input.refusal;
  return WriteTo(*input.file, false, *ends.output, encryption, progress);
}

DecryptOutcome DecryptStrongSpooled(Files& files, File& spool, const std::string& target, File* output,
                                    const PasswordKeys& password, ProgressListener* progress, TargetPolicy policy) {
  if (output == nullptr && !target.empty()) {
    return DecryptSpooledToFile(files, spool, target, password, progress, policy);
  }
  DiscardingSink discard;
  const DecryptOutcome checked = ReadSpooled(spool, password, discard, output == nullptr ? progress : nullptr);
  if (checked != DecryptOutcome::Written) return checked;
  if (output == nullptr) return DecryptOutcome::Verified;
  // The spool is ours alone and unchanged since the check; the second pass
  // reuses the key and checks every chunk once more on the way.
  FileSink sink(*output);
  const DecryptOutcome written = ReadSpooled(spool, password, sink, progress);
  if (sink.failed()) return DecryptOutcome::TargetWriteFailed;
  return written;
}

}  // namespace zorvanel
