/*
 * Encrypts into the strong format when one end of the job is a stream, and reads a spooled strong
 * file back. The encrypting entry point picks a route from which ends are given. An input stream
 * with no output stream goes through a staged output at the named target. Two streams go straight
 * across, and a named source goes to the output stream. Every route ends in WriteTo, which derives
 * the key before any byte is written. ReadStrongSpooled rewinds the spool, then checks the header,
 * then the password, then the content, and returns at the first result that is not Verified.
 */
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

// The key is derived first, so a failed derivation or a stop request returns before Started is
// reported and before the destination receives anything.
EncryptOutcome WriteTo(File& source, bool sourceIsStream, File& destination, const Encryption& encryption,
                       ProgressListener* progress) {
  DerivationRelay relay(progress);
  const std::optional<StrongKeying> keying = encryption.Keying(&relay);
  if (!keying) return EncryptOutcome::KeyNotDerived;
  if (StopAsked(progress)) return EncryptOutcome::Stopped;
  if (progress != nullptr) progress->Started();
  // A stream's length is not known beforehand, so its size is left empty; a named source passes
  // its Size.
  const StrongWriteOptions options{sourceIsStream ? std::nullopt : source.Size(), nullptr};
  return ToEncryptOutcome(WriteStrongFile(source, destination, *keying, options, progress));
}

EncryptOutcome EncryptInputToFile(Files& files, File& input, const std::string& target, const Encryption& encryption,
                                  ProgressListener* progress, TargetPolicy policy) {
  return WriteStagedAfterLook<EncryptOutcome>(files, target, OutputRules{.policy = policy}, progress,
                                              [&](std::unique_ptr<StagedOutput>& staged) {
                                                return FailureOf(WriteTo(input, true, staged->file(), encryption, progress));
                                              });
}

}  // namespace

EncryptOutcome EncryptStrongWithStreams(Files& files, const std::string& source, const std::string& target,
                                        const StreamEnds& ends, const Encryption& encryption,
                                        ProgressListener* progress, TargetPolicy policy) {
  // Input stream with no output stream: the encrypted bytes go to the named target through
  // staging, under the given policy.
  if (ends.input != nullptr && ends.output == nullptr) {
    return EncryptInputToFile(files, *ends.input, target, encryption, progress, policy);
  }
  if (ends.input != nullptr) return WriteTo(*ends.input, true, *ends.output, encryption, progress);
  // Otherwise the output is a stream and the source is a named file, opened read-only and kept.
  SourceToEncrypt input = OpenSourceToEncrypt(files, source, Share::ReadOnly, SourceUse::Kept, FileFormat::Strong);
  if (input.refusal) return *input.refusal;
  return WriteTo(*input.file, false, *ends.output, encryption, progress);
}

DecryptOutcome ReadStrongSpooled(File& spool, const PasswordKeys& password, ContentSink& sink,
                                 ProgressListener* progress) {
  // Rewinding first makes each pass over the same spool start from its first byte.
  if (!spool.Seek(0, Origin::Begin)) return DecryptOutcome::SpoolFailed;
  StrongReader reader(spool);
  const DecryptOutcome header = ToDecryptOutcome(reader.ReadHeader());
  if (header != DecryptOutcome::Verified) return header;
  // The header is read before the password's strong bytes are asked for, so a file that is not
  // valid reports the header's outcome rather than PasswordNotUtf8.
  if (!password.strongBytes()) return DecryptOutcome::PasswordNotUtf8;
  DerivationRelay relay(progress);
  const DecryptOutcome checked = ToDecryptOutcome(reader.CheckPassword(*password.strongBytes(), &relay));
  if (checked != DecryptOutcome::Verified) return checked;
  if (StopAsked(progress)) return DecryptOutcome::Stopped;
  if (progress != nullptr) progress->Started();
  return ToDecryptOutcome(reader.ReadContent(sink, progress));
}

}  // namespace zorvanel
