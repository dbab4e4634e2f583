/*
 * Runs one byte string and password through each reading path over in-memory files and
 * cross-checks them: the staged reader loading the content whole, the same stages streaming into a
 * sink, VerifyFile, and DecryptFileTo. Each path runs under its own AllocationWatch, which bounds
 * its largest allocation by the file's size plus a slack. CheckRoundTrip goes the other way: it
 * encrypts content, decrypts it back and checks the refusals when source and target are one path.
 */
#include "payload_checks.h"

#include <string>

#include "allocation_watch.h"
#include "container/encrypted_file.h"
#include "fuzz_check.h"
#include "engine/file_encryption.h"
#include "payload/payload_layout.h"
#include "payload/payload_reader.h"
#include "support/memory_files.h"
#include "support/reference_payload.h"

namespace zorvanel::fuzzing {

using testing::MemoryFiles;
namespace {

// Room for the fixed buffers of the readers (chunks, digests); anything a
// stored length asks for beyond the file's own bytes must not come on top.
constexpr std::size_t kAllocationSlack = std::size_t{4} << 20;

const std::string kSource = "source";
const std::string kTarget = "target";

// Restart drops what has arrived so far, so only the last pass's bytes are compared.
class CollectingSink final : public ContentSink {
 public:
  bool Accept(std::span<const std::uint8_t> bytes) override {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return true;
  }
  bool Restart() override {
    bytes_.clear();
    return true;
  }
  [[nodiscard]] const ByteBlock& bytes() const { return bytes_; }

 private:
  ByteBlock bytes_;
};

// Aborts when progress goes backwards or leaves the range 0 to total.
class CheckingProgress final : public ProgressListener {
 public:
  void Advanced(std::int64_t done, std::int64_t total) override {
    FUZZ_CHECK(done >= last_);
    FUZZ_CHECK(done >= 0 && done <= total);
    last_ = done;
  }

 private:
  std::int64_t last_ = 0;
};

std::unique_ptr<EncryptedFile> OpenSource(MemoryFiles& files, std::string_view password) {
  auto file = OpenEncryptedFile(files, kSource, OpenMode::ReadExisting, ShareMode::ReadWrite, password,
                                  kPayloadPlainPrefix);
  FUZZ_CHECK(file != nullptr);
  return file;
}

// Stages run in order (magic, password digest, content), and the first verdict other than Good
// ends the run, so both read paths stop at the same stage.
template <typename ReadContent>
PayloadCheck ReadStages(PayloadReader& reader, std::string_view password, ReadContent readContent) {
  if (const auto magic = reader.readMagic(); magic != PayloadCheck::Good) return magic;
  if (const auto digest = reader.checkPassword(password); digest != PayloadCheck::Good) return digest;
  return readContent();
}

// Gives the verdict DecryptFileTo should return for a reader verdict; the whole-file paths are
// compared against it.
DecryptOutcome OutcomeOf(PayloadCheck check) {
  switch (check) {
    case PayloadCheck::Good: return DecryptOutcome::Written;
    case PayloadCheck::NotEncrypted: return DecryptOutcome::NotEncrypted;
    case PayloadCheck::WrongPassword: return DecryptOutcome::WrongPassword;
    case PayloadCheck::ContentTampered: return DecryptOutcome::ContentTampered;
    case PayloadCheck::Stopped: return DecryptOutcome::Stopped;  // nothing here asks to stop
  }
  return DecryptOutcome::NotEncrypted;
}

// With a 1000-byte file, allocations up to 1000 bytes plus 4 MiB pass.
void CheckAllocationsBounded(const AllocationWatch& watch, std::size_t fileSize) {
  FUZZ_CHECK(watch.largest() <= fileSize + kAllocationSlack);
}

}  // namespace

void CheckPayloadReading(const std::vector<std::uint8_t>& fileBytes, std::string_view password) {
  MemoryFiles files;
  files.Put(kSource, fileBytes);

  ByteBlock content;
  PayloadCheck inMemory;
  {
    AllocationWatch watch;
    auto file = OpenSource(files, password);
    PayloadReader reader(*file);
    inMemory = ReadStages(reader, password, [&] { return ReadWholeContent(*file, content); });
    CheckAllocationsBounded(watch, fileBytes.size());
  }
  // Good content follows kContentPosition, so it is at most the file's size minus that offset; a
  // failed read leaves content empty.
  if (inMemory == PayloadCheck::Good) {
    FUZZ_CHECK(content.empty() ||
               content.size() + static_cast<std::size_t>(kContentPosition) <= fileBytes.size());
  } else {
    FUZZ_CHECK(content.empty());
  }

  {
    AllocationWatch watch;
    auto file = OpenSource(files, password);
    PayloadReader reader(*file);
    CollectingSink sink;
    CheckingProgress progress;
    const auto streamed =
        ReadStages(reader, password, [&] { return reader.readContent(sink, &progress); });
    // Streaming and loading whole agree on the verdict and, when it is Good, on the bytes.
    FUZZ_CHECK(streamed == inMemory);
    if (streamed == PayloadCheck::Good) FUZZ_CHECK(sink.bytes() == content);
    CheckAllocationsBounded(watch, fileBytes.size());
  }

  const auto expected = OutcomeOf(inMemory);
  {
    AllocationWatch watch;
    // Verifying reports Verified where a decrypt would report Written, and it creates no file.
    FUZZ_CHECK(VerifyFile(files, kSource, password, nullptr) ==
               (expected == DecryptOutcome::Written ? DecryptOutcome::Verified : expected));
    FUZZ_CHECK(files.Paths() == std::vector<std::string>{kSource});
    CheckAllocationsBounded(watch, fileBytes.size());
  }
  {
    AllocationWatch watch;
    CheckingProgress progress;
    FUZZ_CHECK(DecryptFileTo(files, kSource, kTarget, password, &progress) == expected);
    CheckAllocationsBounded(watch, fileBytes.size());
  }
  // The source stays as it was; the target exists only after Written, holding the staged reader's
  // bytes.
  FUZZ_CHECK(*files.Find(kSource) == fileBytes);
  if (expected == DecryptOutcome::Written) {
    FUZZ_CHECK(files.Paths() == (std::vector<std::string>{kSource, kTarget}));
    FUZZ_CHECK(*files.Find(kTarget) == content);
  } else {
    FUZZ_CHECK(files.Paths() == std::vector<std::string>{kSource});
  }
}

void CheckRoundTrip(const std::vector<std::uint8_t>& content, std::string_view password) {
  MemoryFiles files;
  files.Put(kSource, content);
  CheckingProgress encryptProgress;
  FUZZ_CHECK(EncryptFileTo(files, kSource, kTarget, password, &encryptProgress) ==
             EncryptOutcome::Written);
  const auto encrypted = *files.Find(kTarget);
  // Encrypting adds exactly kContentPosition bytes, and the file starts with four fixed bytes.
  FUZZ_CHECK(encrypted.size() == content.size() + static_cast<std::size_t>(kContentPosition));
  FUZZ_CHECK((std::vector<std::uint8_t>(encrypted.begin(), encrypted.begin() + 4) ==
              std::vector<std::uint8_t>{0x31, 0x43, 0x32, 0x01}));

  // With the source gone, decrypting into that name shows the content comes back from the
  // encrypted file alone.
  files.Remove(kSource);
  FUZZ_CHECK(DecryptFileTo(files, kTarget, kSource, password, nullptr) ==
             DecryptOutcome::Written);
  FUZZ_CHECK(*files.Find(kSource) == content);

  // Appending a byte always gives a different password.
  const std::string otherPassword = std::string(password) + "\x01";
  FUZZ_CHECK(VerifyFile(files, kTarget, otherPassword, nullptr) ==
             DecryptOutcome::WrongPassword);
  // One path used as both source and target is refused, and the checks after show neither file
  // changed.
  FUZZ_CHECK(EncryptFileTo(files, kSource, kSource, password, nullptr) ==
             EncryptOutcome::TargetIsSource);
  FUZZ_CHECK(DecryptFileTo(files, kTarget, kTarget, password, nullptr) ==
             DecryptOutcome::TargetIsSource);
  FUZZ_CHECK(files.Paths() == (std::vector<std::string>{kSource, kTarget}));
  FUZZ_CHECK(*files.Find(kSource) == content);
  FUZZ_CHECK(*files.Find(kTarget) == encrypted);
}

}  // namespace zorvanel::fuzzing
