// Removing the source after its output: on real files, with the system's
// files seen through a seam that can make the output read back wrong or
// change the source while the job reads it. The source goes only when all
// is well; otherwise it stays whole and the outcome says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/file_encryption.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::PatternBytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

constexpr std::string_view kPassword = "secret";

// A file whose first read of content (not of the fields before it) comes
// back with one bit flipped, as a disk that lost it would give it.
class FlippingFile final : public File {
 public:
  explicit FlippingFile(std::unique_ptr<File> file) : file_(std::move(file)) {}
  std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) override {
    const std::optional<std::size_t> count = file_->Read(buffer);
    if (count && *count >= 4096 && !flipped_) {
      buffer[100] = static_cast<std::uint8_t>(buffer[100] ^ 0x01);
      flipped_ = true;
    }
    return count;
  }
  bool Write(std::span<const std::uint8_t> bytes) override { return file_->Write(bytes); }
  bool Seek(std::int64_t offset, Origin origin) override { return file_->Seek(offset, origin); }
  std::optional<std::int64_t> Position() const override { return file_->Position(); }
  std::optional<std::int64_t> Size() override { return file_->Size(); }
  bool Close() override { return file_->Close(); }

 private:
  std::unique_ptr<File> file_;
  bool flipped_ = false;
};

// The system's files, except that the output, once named, reads back with a flipped byte.
class FlippingReadBack final : public Files {
 public:
  explicit FlippingReadBack(std::string target) : target_(std::move(target)) {}
  std::unique_ptr<File> Open(const std::string& path, Access access, Disposition disposition, Share share) override {
    return system_.Open(path, access, disposition, share);
  }
  std::unique_ptr<File> OpenRegular(const std::string& path, Share share) override {
    std::unique_ptr<File> file = system_.OpenRegular(path, share);
    if (path != target_ || !file) return file;
    return std::make_unique<FlippingFile>(std::move(file));
  }
  bool Exists(const std::string& path) override { return system_.Exists(path); }
  PathKind Kind(const std::string& path) override { return system_.Kind(path); }
  bool SameFile(const std::string& a, const std::string& b) override { return system_.SameFile(a, b); }
  std::unique_ptr<StagedFile> Stage(const std::string& target) override { return system_.Stage(target); }
  std::unique_ptr<StagedFile> StageMakingFolders(const std::string& target) override {
    return system_.StageMakingFolders(target);
  }
  bool Remove(const std::string& path) override { return system_.Remove(path); }

 private:
  Files& system_ = SystemFiles();
  std::string target_;
};

// Writes to the source as soon as the content starts to move: bytes after
// its end (which an encrypted file ignores), or its first byte again as it
// was (a write that changes no byte, which only the file's times show).
class ChangingSource final : public ProgressListener {
 public:
  enum class Change { Append, RewriteFirstByte };
  ChangingSource(std::string source, Change change) : source_(std::move(source)), change_(change) {}
  void Advanced(std::int64_t, std::int64_t) override {
    if (changed_) return;
    changed_ = true;
    if (change_ == Change::Append) {
      std::ofstream(source_, std::ios::binary | std::ios::app) << "more";
      return;
    }
    std::fstream file(source_, std::ios::binary | std::ios::in | std::ios::out);
    const char first = static_cast<char>(file.get());
    file.seekp(0);
    file.put(first);
  }

 private:
  std::string source_;
  Change change_;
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
  EXPECT_FALSE(std::filesystem::exists(plain));
  ASSERT_EQ(DecryptFileTo(SystemFiles(), encrypted, decrypted, kPassword, nullptr, removing), DecryptOutcome::Written);
  EXPECT_FALSE(std::filesystem::exists(encrypted));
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
  EXPECT_TRUE(std::filesystem::exists(encrypted));
  EXPECT_EQ(ReadBytes(decrypted), content);  // the output itself is right; only its reading was not
}

TEST_F(SourceRemovalTest, ASourceChangedWhileItWasReadStays) {
  ChangingSource changesPlain(plain, ChangingSource::Change::RewriteFirstByte);
  EXPECT_EQ(EncryptFileTo(SystemFiles(), plain, encrypted, kPassword, &changesPlain, removing),
            EncryptOutcome::SourceChanged);
  EXPECT_TRUE(std::filesystem::exists(plain));

  ASSERT_EQ(EncryptFileTo(SystemFiles(), plain, folder.File("again.enc"), kPassword, nullptr), EncryptOutcome::Written);
  ChangingSource changesEncrypted(folder.File("again.enc"), ChangingSource::Change::Append);
  EXPECT_EQ(DecryptFileTo(SystemFiles(), folder.File("again.enc"), decrypted, kPassword, &changesEncrypted, removing),
            DecryptOutcome::SourceChanged);
  EXPECT_TRUE(std::filesystem::exists(folder.File("again.enc")));
}

TEST_F(SourceRemovalTest, ASourceWithAnotherNameStays) {
  std::filesystem::create_hard_link(plain, folder.File("other name"));
  EXPECT_EQ(EncryptFileTo(SystemFiles(), plain, encrypted, kPassword, nullptr, removing),
            EncryptOutcome::SourceLinked);
  EXPECT_EQ(ReadBytes(plain), content);
}

TEST_F(SourceRemovalTest, ANameThatNowNamesAnotherFileIsLeftAlone) {
  // The source is replaced under its name once the job has opened it.
  class Swapping final : public ProgressListener {
   public:
    Swapping(std::string source, std::string other) : source_(std::move(source)), other_(std::move(other)) {}
    void Advanced(std::int64_t, std::int64_t) override {
      if (!swapped_) std::filesystem::rename(other_, source_);
      swapped_ = true;
    }

   private:
    std::string source_;
    std::string other_;
    bool swapped_ = false;
  };
  WriteBytes(folder.File("newcomer"), {'n', 'e', 'w'});
  Swapping swap(plain, folder.File("newcomer"));
  EXPECT_EQ(EncryptFileTo(SystemFiles(), plain, encrypted, kPassword, &swap, removing), EncryptOutcome::SourceChanged);
  EXPECT_EQ(ReadBytes(plain), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
}

}  // namespace
}  // namespace zorvanel
