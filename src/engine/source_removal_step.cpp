#include "engine/source_removal_step.h"

#include <memory>
#include <vector>

#include "container/digest_text.h"
#include "container/encrypted_file.h"
#include "container/md5.h"
#include "payload/content_pipeline.h"
#include "payload/content_sinks.h"
#include "payload/payload_layout.h"
#include "payload/payload_reader.h"
#include "engine/run_outputs.h"
#include "strong/content_hash.h"
#include "strong/strong_reader.h"

namespace zorvanel {
namespace {

bool EncryptedOutputHolds(Files& files, const std::string& target, std::string_view password,
                          const std::string& digest) {
  std::unique_ptr<EncryptedFile> output =
      EncryptedFile::Adopt(files.OpenRegular(target, Share::ReadWrite), password, kPayloadPlainPrefix);
  if (!output) return false;
  PayloadReader reader(*output);
  DiscardingSink discard;
  return reader.readMagic() == PayloadCheck::Good && reader.checkPassword(password) == PayloadCheck::Good &&
         reader.readContent(discard, nullptr) == PayloadCheck::Good && reader.storedDigest() == digest;
}

// Reads the file at target to its end, handing each chunk to take; false
// when it cannot be opened or read.
template <typename Take>
bool ReadWhole(Files& files, const std::string& target, Take&& take) {
  std::unique_ptr<File> output = files.OpenRegular(target, Share::ReadWrite);
  if (!output) return false;
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(kContentChunkSize));
  for (;;) {
    const std::optional<std::size_t> count = output->Read(chunk);
    if (!count) return false;
    if (*count == 0) return true;
    take(std::span<const std::uint8_t>(chunk.data(), *count));
  }
}

bool PlainOutputHolds(Files& files, const std::string& target, const std::string& digest) {
  Md5 content;
  if (!ReadWhole(files, target, [&](std::span<const std::uint8_t> bytes) { content.Update(bytes); })) return false;
  return DigestTextOf(content.Final()) == digest;
}

bool StrongOutputHolds(Files& files, const std::string& target, std::string_view password,
                       const std::string& hash) {
  std::unique_ptr<File> output = files.OpenRegular(target, Share::ReadWrite);
  if (!output) return false;
  StrongReader reader(*output);
  reader.HashContent();
  DiscardingSink discard;
  if (reader.ReadHeader() != StrongCheck::Good || reader.CheckPassword(password, nullptr) != StrongCheck::Good ||
      reader.ReadContent(discard, nullptr) != StrongCheck::Good) {
    return false;
  }
  return std::string(reader.contentHash().begin(), reader.contentHash().end()) == hash;
}

bool PlainOutputHashes(Files& files, const std::string& target, const std::string& hash) {
  ContentHash content;
  if (!ReadWhole(files, target, [&](std::span<const std::uint8_t> bytes) { content.Add(bytes); })) return false;
  const std::array<std::uint8_t, 32> found = content.Final();
  return std::string(found.begin(), found.end()) == hash;
}

template <typename Outcome>
Outcome RemovalOutcome(Removal removal) {
  switch (removal) {
    case Removal::Removed: return Outcome::Written;
    case Removal::Changed: return Outcome::SourceChanged;
    case Removal::OtherLinks: return Outcome::SourceLinked;
    case Removal::NotPermitted: return Outcome::SourceNotRemovable;
    case Removal::IsLink: return Outcome::SourceIsLink;
  }
  return Outcome::SourceNotRemovable;
}

// A run over many files removes through its outputs' record, which an
// interruption stops at one moment.
template <typename Outcome>
Outcome Removed(const FinishedRun& run) {
  const auto remove = [&] { return RemoveFileRead(run.source, run.read, run.before); };
  if (run.rules.run == nullptr) return RemovalOutcome<Outcome>(remove());
  const std::optional<Removal> removal = run.rules.run->RemoveSource(run.source, remove);
  return removal ? RemovalOutcome<Outcome>(*removal) : Outcome::SourceInterrupted;
}

// The outputs would be locked by a password whose only copy is inside them.
bool IsPasswordFile(const FinishedRun& run) {
  return run.rules.passwordFile && run.before.identity == *run.rules.passwordFile;
}

// Removing the file would leave a link of the run, which is kept, pointing
// at nothing. Such a link reads that file too: it is told as a link.
bool IsLinkedTo(const FinishedRun& run) {
  return run.rules.linkedFiles != nullptr && run.rules.linkedFiles->contains(run.before.identity) &&
         !IdentityBehindLink(run.source);
}

// Why the source stays whatever its output reads back: it is the password
// file, a link of the run points at it, or the output is not on the disk yet.
template <typename Outcome>
std::optional<Outcome> KeptBeforeReadBack(const FinishedRun& run) {
  if (IsPasswordFile(run)) return Outcome::SourceIsPasswordFile;
  if (IsLinkedTo(run)) return Outcome::SourceLinkedTo;
  if (!SettleOnDisk(run.target)) return Outcome::OutputUnsettled;
  return std::nullopt;
}

// Every kind of output alike: what keeps the source before any read back,
// then the output read back (holds), then the removal.
template <typename Outcome, typename Holds>
Outcome RemoveOnceConfirmed(const FinishedRun& run, Holds&& holds) {
  if (const auto kept = KeptBeforeReadBack<Outcome>(run)) return *kept;
  if (!holds()) return Outcome::OutputUnconfirmed;
  return Removed<Outcome>(run);
}

}  // namespace

EncryptOutcome RemoveEncryptedSource(Files& files, const FinishedRun& run, std::string_view password) {
  return RemoveOnceConfirmed<EncryptOutcome>(
      run, [&] { return EncryptedOutputHolds(files, run.target, password, run.contentDigest); });
}

DecryptOutcome RemoveDecryptedSource(Files& files, const FinishedRun& run) {
  return RemoveOnceConfirmed<DecryptOutcome>(run, [&] { return PlainOutputHolds(files, run.target, run.contentDigest); });
}

EncryptOutcome RemoveStrongEncryptedSource(Files& files, const FinishedRun& run, std::string_view utf8Password) {
  return RemoveOnceConfirmed<EncryptOutcome>(
      run, [&] { return StrongOutputHolds(files, run.target, utf8Password, run.contentDigest); });
}

DecryptOutcome RemoveStrongDecryptedSource(Files& files, const FinishedRun& run) {
  return RemoveOnceConfirmed<DecryptOutcome>(run,
                                             [&] { return PlainOutputHashes(files, run.target, run.contentDigest); });
}

}  // namespace zorvanel
