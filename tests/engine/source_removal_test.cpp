// Removing the source after its output: on real files, with the system's
// files seen through a seam that can make the output read back wrong or
// change the source while the job reads it. The source goes only when all
// is well; otherwise it stays whole and the outcome says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/file_encryption.h"
#include "support/forwarding_files.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::ForwardingFile;
using testing::ForwardingFiles;

using testing::PatternBytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

constexpr std::string_view kPassword = "secret";

// Whether a writer can get at a file while it is read to be removed: on
// POSIX nothing keeps one out; on Windows the handle it is read by, able to
// delete it, keeps out every opener that does not allow that.
#ifdef _WIN32
constexpr bool kWritersKeptOut = true;
#else
constexpr bool kWritersKeptOut = false;
#endif

bool Exists(const std::string& path) { return SystemFiles().Kind(path) != PathKind::Missing; }

// A file whose first read of content (not of the fields before it) comes
// back with one bit flipped, as a disk that lost it would give it.
class FlippingFile final : public ForwardingFile {
 public:
  using ForwardingFile::ForwardingFile;
  std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) override {
    const std::optional<std::size_t> count = inner().Read(buffer);
    if (count && *count >= 4096 && !flipped_) {
      buffer[100] = static_cast<std::uint8_t>(buffer[100] ^ 0x01);
      flipped_ = true;
    }
    return count;
  }

 private:
  bool flipped_ = false;
};

// The system's files, except that the output, once named, reads back with a flipped byte.
class FlippingReadBack final : public ForwardingFiles {
 public:
  explicit FlippingReadBack(std::string target) : target_(std::move(target)) {}
  std::unique_ptr<File> OpenRegular(const std::string& path, Share share) override {
    std::unique_ptr<File> file = inner().OpenRegular(path, share);
    if (path != target_ || !file) return file;
    return std::make_unique<FlippingFile>(std::move(file));
  }
  // The source to remove is opened as the system opens it, unflipped.
  std::unique_ptr<File> OpenRegularToRemove(const std::string& path, Share share) override {
    return inner().OpenRegularToRemove(path, share);
  }

 private:
  std::string target_;
};

// Writes to the source, as another program would, as soon as the content
// starts to move: bytes after its end (which an encrypted file ignores), or
// its first byte again as it was (a write that changes no byte, which only
// the file's times show).
class ChangingSource final : public ProgressListener {
 public:
  enum class Change { Append, RewriteFirstByte };
  ChangingSource(std::string source, Change change) : source_(std::move(source)), change_(change) {}
  void Advanced(std::int64_t, std::int64_t) override {
    if (tried_) return;
    tried_ = true;
    std::unique_ptr<File> file =
        SystemFiles().Open(source_, Access::ReadWrite, Disposition::OpenExisting, Share::ReadWrite);
    if (!file) return;
    changed_ = change_ == Change::Append ? Append(*file) : RewriteFirstByte(*file);
    changed_ = file->Close() && changed_;
  }
  [[nodiscard]] bool changed() const { return changed_; }

 private:
  static bool Append(File& file) {
    static constexpr std::uint8_t kMore[] = {'m', 'o', 'r', 'e'};
    return file.Seek(0, Origin::End) && file.Write(kMore);
  }
  static bool RewriteFirstByte(File& file) {
    std::uint8_t first[1] = {};
    return file.Read(first) == std::size_t{1} && file.Seek(0, Origin::Begin) && file.Write(first);
  }

  std::string source_;
  Change change_;
  bool tried_ = false;
  bool changed_ = false;
};

class SourceRemovalTest : public ::testing::Test {
 protected:
  TempFolder folder;
  const std::vector<std::uint8_t> content = PatternBytes(3 << 20, 9);
  const std::string plain = folder.File("plain.bin");
  const std::string encrypted = folder.File("plain.enc");
  const std::string decrypted = folder.File("back.bin");
  const OutputRules removing{.policy = TargetPolicy::CreateOnly, .removeSource = true};

  void SetUp() override { WriteBytes(plain, content); }
};

TEST_F(SourceRemovalTest, EachSourceGoesWhenItsOutputReadsBackTheSame) {
  ASSERT_EQ(EncryptFileTo(SystemFiles(), plain, encrypted, kPassword, nullptr, removing), EncryptOutcome::Written);
  EXPECT_FALSE(Exists(plain));
  ASSERT_EQ(DecryptFileTo(SystemFiles(), encrypted, decrypted, kPassword, nullptr, removing), DecryptOutcome::Written);
  EXPECT_FALSE(Exists(encrypted));
  EXPECT_EQ(ReadBytes(decrypted), content);
}

TEST_F(SourceRemovalTest, AnOutputThatReadsBackDifferentlyKeepsTheSource) {
  FlippingReadBack encryptedReadsWrong(encrypted);
  EXPECT_EQ(EncryptFileTo(encryptedReadsWrong, plain, encrypted, kPassword, nullptr, removing),
            EncryptOutcome::OutputUnconfirmed);
  EXPECT_EQ(ReadBytes(plain), content);

  FlippingReadBack decryptedReadsWrong(decrypted);
  EXPECT_EQ(DecryptFileTo(decryptedReadsWrong, encrypted, decrypted, kPassword, nullptr, removing),
            DecryptOutcome::OutputUnconfirmed);
  EXPECT_TRUE(Exists(encrypted));
  EXPECT_EQ(ReadBytes(decrypted), content);  // the output itself is right; only its reading was not
}

// Where no writer can get at the source, nothing changes it and it goes.
TEST_F(SourceRemovalTest, ASourceChangedWhileItWasReadStays) {
  const std::string again = folder.File("again.enc");
  ASSERT_EQ(EncryptFileTo(SystemFiles(), plain, again, kPassword, nullptr), EncryptOutcome::Written);

  ChangingSource changesPlain(plain, ChangingSource::Change::RewriteFirstByte);
  const EncryptOutcome encryptedOutcome =
      EncryptFileTo(SystemFiles(), plain, encrypted, kPassword, &changesPlain, removing);
  EXPECT_EQ(changesPlain.changed(), !kWritersKeptOut);
  EXPECT_EQ(encryptedOutcome, kWritersKeptOut ? EncryptOutcome::Written : EncryptOutcome::SourceChanged);
  EXPECT_EQ(Exists(plain), !kWritersKeptOut);

  ChangingSource changesEncrypted(again, ChangingSource::Change::Append);
  const DecryptOutcome decryptedOutcome =
      DecryptFileTo(SystemFiles(), again, decrypted, kPassword, &changesEncrypted, removing);
  EXPECT_EQ(changesEncrypted.changed(), !kWritersKeptOut);
  EXPECT_EQ(decryptedOutcome, kWritersKeptOut ? DecryptOutcome::Written : DecryptOutcome::SourceChanged);
  EXPECT_EQ(Exists(again), !kWritersKeptOut);
  EXPECT_EQ(ReadBytes(decrypted), content);
}

TEST_F(SourceRemovalTest, ASourceWithAnotherNameStays) {
  std::filesystem::create_hard_link(folder.path() / "plain.bin", folder.path() / "other name");
  EXPECT_EQ(EncryptFileTo(SystemFiles(), plain, encrypted, kPassword, nullptr, removing),
            EncryptOutcome::SourceLinked);
  EXPECT_EQ(ReadBytes(plain), content);
}

TEST_F(SourceRemovalTest, ANameThatNowNamesAnotherFileIsLeftAlone) {
  // The source is moved aside once the job has opened it, and another file
  // takes its name (in two steps: Windows replaces no file that is open).
  class Swapping final : public ProgressListener {
   public:
    explicit Swapping(const TempFolder& folder) : folder_(folder) {}
    void Advanced(std::int64_t, std::int64_t) override {
      if (swapped_) return;
      swapped_ = true;
      std::filesystem::rename(folder_.path() / "plain.bin", folder_.path() / "moved aside");
      std::filesystem::rename(folder_.path() / "newcomer", folder_.path() / "plain.bin");
    }

   private:
    const TempFolder& folder_;
    bool swapped_ = false;
  };
  WriteBytes(folder.File("newcomer"), {'n', 'e', 'w'});
  Swapping swap(folder);
  EXPECT_EQ(EncryptFileTo(SystemFiles(), plain, encrypted, kPassword, &swap, removing), EncryptOutcome::SourceChanged);
  EXPECT_EQ(ReadBytes(plain), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
  EXPECT_EQ(ReadBytes(folder.File("moved aside")), content);
}

}  // namespace
}  // namespace zorvanel
