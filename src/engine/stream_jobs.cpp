#include "engine/stream_jobs.h"

#include <vector>

#include "container/digest_text.h"
#include "container/encrypted_file.h"
#include "engine/lent_file.h"
#include "engine/output_steps.h"
#include "engine/preflight.h"
#include "engine/staged_output.h"
#include "engine/payload_outcomes.h"
#include "engine/strong_streams.h"
#include "strong/strong_layout.h"
#include "payload/content_pipeline.h"
#include "payload/content_sinks.h"
#include "payload/payload_layout.h"
#include "payload/payload_reader.h"
#include "payload/payload_writer.h"
#include "platform/spool.h"

namespace zorvanel {
namespace {

// The longest encrypted file: the fields before the content and the greatest content.
constexpr std::int64_t kMaxEncryptedLength = kContentPosition + kMaxContentLength;

enum class CopyResult { Copied, ReadFailed, WriteFailed, TooLong };

// Why the spool could not be made, as the outcome of either job.
template <typename Outcome>
Outcome SpoolRefusal(SpoolTrouble trouble) {
  switch (trouble) {
    case SpoolTrouble::FolderMissing: return Outcome::SpoolFolderMissing;
    case SpoolTrouble::NotAFolder: return Outcome::SpoolNotAFolder;
    case SpoolTrouble::NotWritable: return Outcome::SpoolNotWritable;
    case SpoolTrouble::None:
    case SpoolTrouble::Full: break;
  }
  return Outcome::SpoolFailed;
}

// Where a copy may end: within limit bytes, or anywhere when the bytes turn
// out to be a strong file, which has no greatest length.
struct CopyLimit {
  std::int64_t limit;
  bool noneForStrong = false;
};

// Copies from the current positions to the input's end, within the limit.
CopyResult CopyAll(File& from, File& to, CopyLimit limit) {
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(kContentChunkSize));
  std::vector<std::uint8_t> start;  // the first bytes, until the marker can be told
  std::int64_t copied = 0;
  for (;;) {
    const std::optional<std::size_t> count = from.Read(chunk);
    if (!count) return CopyResult::ReadFailed;
    if (*count == 0) return CopyResult::Copied;
    copied += static_cast<std::int64_t>(*count);
    if (limit.noneForStrong && start.size() < kStrongMarker.size()) {
      const std::size_t wanted = std::min(kStrongMarker.size() - start.size(), *count);
      start.insert(start.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(wanted));
      if (HasStrongMarker(start)) limit.limit = INT64_MAX;
    }
    if (copied > limit.limit) return CopyResult::TooLong;
    if (!to.Write(std::span(chunk.data(), *count))) return CopyResult::WriteFailed;
  }
}

// The format the spool's first bytes mark; the spool goes back to position 0
// (nothing when it cannot).
std::optional<FileFormat> FormatOfSpool(File& spool) {
  std::array<std::uint8_t, kStrongMarker.size()> start{};
  std::size_t filled = 0;
  while (filled < start.size()) {
    const std::optional<std::size_t> count = spool.Read(std::span(start).subspan(filled));
    if (!count || *count == 0) break;
    filled += *count;
  }
  if (!spool.Seek(0, Origin::Begin)) return std::nullopt;
  return FormatOfStart(std::span(start.data(), filled));
}

// The whole payload into destination, from a file of known size or from a
// stream read to its end.
EncryptOutcome WritePayloadTo(File& destination, File& source, bool sourceIsStream, std::string_view password,
                              ProgressListener* progress) {
  std::unique_ptr<EncryptedFile> target =
      EncryptedFile::Adopt(std::make_unique<LentFile>(destination), password, kPayloadPlainPrefix);
  PayloadWriter writer(*target);
  if (progress != nullptr) progress->Started();
  if (!sourceIsStream) return ToEncryptOutcome(writer.writePayload(DigestText(password), source, progress));
  if (!writer.writeHeader(DigestText(password))) return EncryptOutcome::TargetWriteFailed;
  return ToEncryptOutcome(writer.streamUnsizedContent(source));
}

// Encrypted in the spool first: the content digest stands before the
// content, so nothing can go out before the input has ended.
EncryptOutcome EncryptToOutput(File& source, bool sourceIsStream, File& output, std::string_view password,
                               ProgressListener* progress) {
  OpenedSpool opened = OpenSpool();
  if (!opened.file) return SpoolRefusal<EncryptOutcome>(opened.trouble);
  std::unique_ptr<File> spool = std::move(opened.file);
  const EncryptOutcome written = WritePayloadTo(*spool, source, sourceIsStream, password, progress);
  if (written == EncryptOutcome::TargetWriteFailed) return EncryptOutcome::SpoolFailed;
  if (written != EncryptOutcome::Written) return written;
  if (!spool->Seek(0, Origin::Begin)) return EncryptOutcome::SpoolFailed;
  switch (CopyAll(*spool, output, {kMaxEncryptedLength})) {
    case CopyResult::Copied: return EncryptOutcome::Written;
    case CopyResult::ReadFailed:
    case CopyResult::TooLong: return EncryptOutcome::SpoolFailed;
    case CopyResult::WriteFailed: return EncryptOutcome::TargetWriteFailed;
  }
  return EncryptOutcome::TargetWriteFailed;
}

// Straight into the staged target: the fields known only at the end are
// filled in there, and the file is named only when it is whole.
EncryptOutcome EncryptInputToFile(Files& files, File& input, const std::string& target, std::string_view password,
                                  TargetPolicy policy) {
  return WriteStagedAfterLook<EncryptOutcome>(files, target, OutputRules{.policy = policy}, nullptr,
                                              [&](std::unique_ptr<StagedOutput>& staged) {
                                                return FailureOf(WritePayloadTo(staged->file(), input, true, password, nullptr));
                                              });
}

// Where a compatible file is read from: a spool, which holds it whole, or a
// stream, read once as it comes (its content's length is checked as it ends).
enum class Arrival { Spooled, Streamed };

// One pass over a compatible file from its start: every check, the content
// to sink (Verified when all passed).
DecryptOutcome ReadCompatible(File& from, Arrival arrival, std::string_view password, ContentSink& sink,
                              ProgressListener* progress) {
  if (!from.Seek(0, Origin::Begin)) {
    return arrival == Arrival::Spooled ? DecryptOutcome::SpoolFailed : DecryptOutcome::SourceUnopenable;
  }
  std::unique_ptr<EncryptedFile> file =
      EncryptedFile::Adopt(std::make_unique<LentFile>(from), password, kPayloadPlainPrefix);
  PayloadReader reader(*file);
  const PayloadCheck check = reader.readHeader(password);
  if (check != PayloadCheck::Good) return ToDecryptOutcome(check);
  if (progress != nullptr) progress->Started();
  return ToDecryptOutcome(arrival == Arrival::Spooled ? reader.readContent(sink, progress)
                                                      : reader.readStreamedContent(sink, progress));
}

// The spelling of the password that the file's password digest takes: the
// one every build keys with now, or else the older one where there is one,
// as every decrypt of a file tries them. Only the fields before the content
// are read, which a stream keeps (see StreamHead), so the content has not
// moved when the spelling is known.
std::string_view SpellingThatOpens(File& from, const PasswordKeys& keys) {
  const std::optional<std::string_view> older = keys.olderBytes();
  if (!older || !from.Seek(0, Origin::Begin)) return keys.bytes();
  std::unique_ptr<EncryptedFile> file =
      EncryptedFile::Adopt(std::make_unique<LentFile>(from), keys.bytes(), kPayloadPlainPrefix);
  if (PayloadReader(*file).readHeader(keys.bytes()) != PayloadCheck::WrongPassword) return keys.bytes();
  return *older;
}

DecryptOutcome ReadCompatibleSpooled(File& spool, const PasswordKeys& keys, ContentSink& sink,
                                     ProgressListener* progress) {
  return ReadCompatible(spool, Arrival::Spooled, SpellingThatOpens(spool, keys), sink, progress);
}

// One pass over a spooled file in its format (see ReadCompatible).
using SpooledPass = DecryptOutcome (*)(File& spool, const PasswordKeys& keys, ContentSink& sink,
                                       ProgressListener* progress);

// What DecryptSpooled says, for either format's pass.
DecryptOutcome DecryptSpooledBy(SpooledPass pass, Files& files, File& spool, const std::optional<std::string>& target,
                                File* output, const PasswordKeys& keys, ProgressListener* progress,
                                TargetPolicy policy) {
  if (target) {
    return WriteStagedAfterLook<DecryptOutcome>(files, *target, OutputRules{.policy = policy}, progress,
                                                [&](std::unique_ptr<StagedOutput>& staged) {
                                                  FileSink sink(staged->file());
                                                  const DecryptOutcome read = pass(spool, keys, sink, progress);
                                                  return FailureOf(read, sink.failed());
                                                });
  }
  DiscardingSink discard;
  const DecryptOutcome checked = pass(spool, keys, discard, output == nullptr ? progress : nullptr);
  if (checked != DecryptOutcome::Verified || output == nullptr) return checked;
  // The spool is ours alone and unchanged since the check: the second pass
  // finds the same bytes and checks them once more on the way (a strong
  // file's key, derived once, is reused).
  FileSink sink(*output);
  const DecryptOutcome written = pass(spool, keys, sink, progress);
  return FailureOf(written, sink.failed()).value_or(DecryptOutcome::Written);
}

// The stream after the content, read to its end and counted: no stream
// longer than the greatest encrypted file is taken, as none was when it was
// held whole first. Nothing when it ends within that.
std::optional<DecryptOutcome> RestOfStream(StreamHead& stream) {
  std::vector<std::uint8_t> chunk(std::size_t{64} << 10);
  for (;;) {
    const std::optional<std::size_t> count = stream.Read(chunk);
    if (!count) return DecryptOutcome::SourceUnopenable;
    const std::optional<std::int64_t> position = stream.Position();
    if (!position || *position > kMaxEncryptedLength) return DecryptOutcome::TooLarge;
    if (*count == 0) return std::nullopt;
  }
}

SpooledInput SpoolFrom(File& input) {
  SpooledInput spooled;
  OpenedSpool opened = OpenSpool();
  if (!opened.file) {
    spooled.refusal = SpoolRefusal<DecryptOutcome>(opened.trouble);
    return spooled;
  }
  spooled.spool = std::move(opened.file);
  switch (CopyAll(input, *spooled.spool, {kMaxEncryptedLength, true})) {
    case CopyResult::Copied: break;
    case CopyResult::ReadFailed: spooled.refusal = DecryptOutcome::SourceUnopenable; break;
    case CopyResult::WriteFailed: spooled.refusal = DecryptOutcome::SpoolFailed; break;
    case CopyResult::TooLong: spooled.refusal = DecryptOutcome::TooLarge; break;
  }
  if (!spooled.refusal && !spooled.spool->Seek(0, Origin::Begin)) spooled.refusal = DecryptOutcome::SpoolFailed;
  if (spooled.refusal) spooled.spool.reset();
  return spooled;
}

}  // namespace

EncryptOutcome EncryptWithStreams(Files& files, const std::string& source, const std::string& target,
                                  const StreamEnds& ends, std::string_view password, ProgressListener* progress,
                                  TargetPolicy policy) {
  if (ends.input != nullptr && ends.output == nullptr) {
    return EncryptInputToFile(files, *ends.input, target, password, policy);
  }
  if (ends.input != nullptr) return EncryptToOutput(*ends.input, true, *ends.output, password, nullptr);
  SourceToEncrypt input = OpenSourceToEncrypt(files, source, Share::ReadOnly);
  if (input.refusal) return *input.refusal;
  return EncryptToOutput(*input.file, false, *ends.output, password, progress);
}

SpooledInput SpoolEncrypted(File& input) { return SpoolFrom(input); }

SpooledInput SpoolEncryptedFile(Files& files, const std::string& source) {
  if (const auto refused = DecryptSourceRefusal(files, source)) return {nullptr, refused};
  std::unique_ptr<File> file = files.OpenRegular(source, Share::ReadWrite);
  if (!file) return {nullptr, DecryptOutcome::SourceUnopenable};
  return SpoolFrom(*file);
}

DecryptOutcome DecryptIncoming(Files& files, StreamHead& stream, const std::optional<std::string>& target,
                               const PasswordKeys& keys, ProgressListener* progress, TargetPolicy policy) {
  if (FormatOfSpool(stream) == FileFormat::Strong) {
    // A strong stream waits in the spool, as on its way to standard output.
    SpooledInput spooled = SpoolFrom(stream);
    if (spooled.refusal) return *spooled.refusal;
    return DecryptSpooledBy(ReadStrongSpooled, files, *spooled.spool, target, nullptr, keys, progress, policy);
  }
  const std::string_view password = SpellingThatOpens(stream, keys);
  if (!target) {
    DiscardingSink discard;
    const DecryptOutcome checked = ReadCompatible(stream, Arrival::Streamed, password, discard, progress);
    if (checked != DecryptOutcome::Verified) return checked;
    return RestOfStream(stream).value_or(DecryptOutcome::Verified);
  }
  return WriteStagedAfterLook<DecryptOutcome>(
      files, *target, OutputRules{.policy = policy}, progress,
      [&](std::unique_ptr<StagedOutput>& staged) -> std::optional<DecryptOutcome> {
        FileSink sink(staged->file());
        const DecryptOutcome read = ReadCompatible(stream, Arrival::Streamed, password, sink, progress);
        if (const std::optional<DecryptOutcome> failed = FailureOf(read, sink.failed())) return failed;
        return RestOfStream(stream);
      });
}

bool HasMarker(File& spool) { return FormatOfSpool(spool).has_value(); }

EncryptOutcome EncryptWithStreams(Files& files, const std::string& source, const std::string& target,
                                  const StreamEnds& ends, const Encryption& encryption, ProgressListener* progress,
                                  TargetPolicy policy) {
  if (encryption.format() == FileFormat::Compatible) {
    return EncryptWithStreams(files, source, target, ends, encryption.password(), progress, policy);
  }
  return EncryptStrongWithStreams(files, source, target, ends, encryption, progress, policy);
}

DecryptOutcome DecryptSpooled(Files& files, File& spool, const std::optional<std::string>& target, File* output,
                              const PasswordKeys& password, ProgressListener* progress, TargetPolicy policy) {
  const SpooledPass pass = FormatOfSpool(spool) == FileFormat::Strong ? ReadStrongSpooled : ReadCompatibleSpooled;
  return DecryptSpooledBy(pass, files, spool, target, output, password, progress, policy);
}

}  // namespace zorvanel
