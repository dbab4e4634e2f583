// Faults injected under the encryption engine on real files: files cut short
// at every field, stored lengths that lie, a full disk, read errors, a source
// that shrinks or vanishes while it is read, targets that cannot be written.
// After every failure the source is intact, nothing partial or temporary is
// left, an existing target is unchanged and no success is reported.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/reference_payload.h"
#include "support/child_process.h"
#include "container/encrypted_file.h"
#include "payload/content_pipeline.h"
#include "engine/file_encryption.h"
#include "payload/payload_layout.h"
#include "platform/files.h"
#include "support/forwarding_files.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::ForwardingFiles;

using testing::PatternBytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

constexpr char kPassword[] = "correct horse";
const Bytes kKeepMe{'k', 'e', 'e', 'p', ' ', 'm', 'e'};
// More chunks than the engine reads ahead, so a fault can strike between
// chunks while the content is still being read.
constexpr auto kSeveralChunks = static_cast<std::size_t>((kContentChunksInFlight + 2) * kContentChunkSize);

// Calls action once, at the first progress report after some content moved.
class FaultAfterFirstChunk final : public ProgressListener {
 public:
  explicit FaultAfterFirstChunk(std::function<void()> action) : action_(std::move(action)) {}
  void Advanced(std::int64_t done, std::int64_t) override {
    if (done == 0 || fired_) return;
    fired_ = true;
    action_();
  }
  [[nodiscard]] bool fired() const { return fired_; }

 private:
  std::function<void()> action_;
  bool fired_ = false;
};

// Makes every later read(2) of the open descriptor of path fail (EISDIR) by
// putting a folder's descriptor in its place: a real I/O error from the OS.
void BreakOpenDescriptorOf(const std::filesystem::path& path) {
  const int folder = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* descriptors = ::opendir("/proc/self/fd");
  ASSERT_NE(descriptors, nullptr);
  while (const dirent* entry = ::readdir(descriptors)) {
    std::error_code error;
    const auto name = std::string("/proc/self/fd/") + entry->d_name;
    if (std::filesystem::read_symlink(name, error) == path) ::dup2(folder, std::stoi(entry->d_name));
  }
  ::closedir(descriptors);
  ::close(folder);
}

class EngineFaultTest : public ::testing::Test {
 protected:
  Files& files = SystemFiles();
  TempFolder folder;
  const std::string plain = folder.File("report.txt");
  const std::string encrypted = folder.File("已加密_report.txt");
  const std::string decrypted = folder.File("已解密_report.txt");

  Bytes Encrypt(const Bytes& content, std::string_view password = kPassword) {
    WriteBytes(plain, content);
    EXPECT_EQ(EncryptFileTo(files, plain, encrypted, password, nullptr), EncryptOutcome::Written);
    return ReadBytes(encrypted);
  }

  void ExpectOnly(const std::vector<std::string>& names) { EXPECT_EQ(folder.Names(), names); }
};

struct Cut {
  const char* where;
  bool emptyContent;
  std::size_t bytesKept;
  DecryptOutcome expected;
};

constexpr Cut kCuts[] = {
    {"nothing at all", false, 0, DecryptOutcome::NotEncrypted},
    {"inside the marker", false, 3, DecryptOutcome::NotEncrypted},
    {"right after the marker", false, 4, DecryptOutcome::WrongPassword},
    {"inside the password digest", false, 20, DecryptOutcome::WrongPassword},
    {"right after the password digest", false, 36, DecryptOutcome::ContentTampered},
    {"inside the content digest", false, 50, DecryptOutcome::ContentTampered},
    {"right after the content digest", false, 68, DecryptOutcome::ContentTampered},
    {"inside the length word", false, 70, DecryptOutcome::ContentTampered},
    {"one byte before the content", false, 71, DecryptOutcome::ContentTampered},
    {"right after the length word", false, 72, DecryptOutcome::ContentTampered},
    {"one byte before the end", false, 171, DecryptOutcome::ContentTampered},
    // An unreadable length counts as the empty content, whose digest is stored.
    {"an empty content inside its length word", true, 70, DecryptOutcome::Written},
    {"an empty content one byte short", true, 71, DecryptOutcome::Written},
};

// The system's files, except that one path is swapped for a named pipe right
// after the first look at it, or right before it is first opened, whichever
// comes first: what anyone who may rename files in a shared folder can do
// between a check and an open.
class SwapsForAPipeAfterTheLook final : public ForwardingFiles {
 public:
  explicit SwapsForAPipeAfterTheLook(std::string path) : path_(std::move(path)) {}

  PathKind Kind(const std::string& path) override {
    const PathKind kind = inner().Kind(path);
    SwapOnce(path);
    return kind;
  }
  std::unique_ptr<File> OpenRegular(const std::string& path, Share share) override {
    SwapOnce(path);
    return inner().OpenRegular(path, share);
  }

 private:
  void SwapOnce(const std::string& path) {
    if (path != path_ || swapped_) return;
    swapped_ = true;
    std::filesystem::remove(path_);
    EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  }

  std::string path_;
  bool swapped_ = false;
};

// Runs job on a thread; a job still waiting after ten seconds is released
// (a writer opens the pipe) and counted as hung.
template <typename Outcome>
std::optional<Outcome> WithinTenSeconds(const std::string& pipe, std::function<Outcome()> job) {
  std::future<Outcome> result = std::async(std::launch::async, std::move(job));
  if (result.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return result.get();
  const int writer = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
  (void)result.get();
  if (writer >= 0) ::close(writer);
  return std::nullopt;
}

TEST_F(EngineFaultTest, ASourceSwappedForAPipeAfterTheCheckIsRefusedWithoutWaiting) {
  {
    WriteBytes(plain, PatternBytes(100, 9));
    SwapsForAPipeAfterTheLook swapping(plain);
    // Opening is the only look at the source before its bytes: it meets the
    // pipe, which is no regular file.
    EXPECT_EQ(WithinTenSeconds<EncryptOutcome>(
                  plain, [&] { return EncryptFileTo(swapping, plain, encrypted, kPassword, nullptr); }),
              EncryptOutcome::SourceMissing);
    ExpectOnly({"report.txt"});
    std::filesystem::remove(plain);
  }
  Encrypt(PatternBytes(100, 9));
  std::filesystem::remove(plain);
  SwapsForAPipeAfterTheLook swapping(encrypted);
  EXPECT_EQ(WithinTenSeconds<DecryptOutcome>(
                encrypted, [&] { return DecryptFileTo(swapping, encrypted, decrypted, kPassword, nullptr); }),
            DecryptOutcome::SourceUnopenable);
  ExpectOnly({"已加密_report.txt"});
}

TEST_F(EngineFaultTest, AFileEndingInsideAnyFieldIsRefusedAndChangesNothing) {
  const Bytes content = PatternBytes(100, 1);
  const Bytes whole = Encrypt(content);
  const Bytes wholeEmpty = Encrypt({});
  std::filesystem::remove(plain);
  for (const Cut& cut : kCuts) {
    SCOPED_TRACE(cut.where);
    const Bytes& source = cut.emptyContent ? wholeEmpty : whole;
    const Bytes truncated(source.begin(), source.begin() + cut.bytesKept);
    WriteBytes(encrypted, truncated);
    WriteBytes(decrypted, kKeepMe);

    EXPECT_EQ(VerifyFile(files, encrypted, kPassword, nullptr),
              cut.expected == DecryptOutcome::Written ? DecryptOutcome::Verified : cut.expected);
    EXPECT_EQ(DecryptFileTo(files, encrypted, decrypted, kPassword, nullptr), cut.expected);

    EXPECT_EQ(ReadBytes(encrypted), truncated);
    EXPECT_EQ(ReadBytes(decrypted), cut.expected == DecryptOutcome::Written ? Bytes{} : kKeepMe);
    ExpectOnly({"已加密_report.txt", "已解密_report.txt"});
  }
}

TEST_F(EngineFaultTest, AStoredLengthThatLiesIsTamperingAndWritesNothing) {
  const Bytes content = PatternBytes(100, 2);
  const Bytes whole = Encrypt(content);
  std::filesystem::remove(plain);
  for (const std::int32_t length : {-1, INT_MIN, 0, 99, 101, 1 << 30, INT_MAX}) {
    SCOPED_TRACE(length);
    WriteBytes(encrypted, whole);
    {
      auto file = OpenEncryptedFile(files, encrypted, OpenMode::ReadWriteExisting, ShareMode::ReadWrite,
                                      kPassword, kPayloadPlainPrefix);
      ASSERT_TRUE(file && file->Seek(kContentLengthPosition, Origin::Begin));
      ASSERT_TRUE(WriteInt32(*file, length));
    }
    const Bytes lying = ReadBytes(encrypted);

    EXPECT_EQ(DecryptFileTo(files, encrypted, decrypted, kPassword, nullptr),
              DecryptOutcome::ContentTampered);
    EXPECT_EQ(ReadBytes(encrypted), lying);
    ExpectOnly({"已加密_report.txt"});
  }
}

TEST_F(EngineFaultTest, ADiskFullWhileWritingLeavesNoPartialFile) {
  const Bytes content = PatternBytes(kSeveralChunks, 3);
  const Bytes whole = Encrypt(content);
  WriteBytes(decrypted, kKeepMe);
  constexpr long kRoomOnDisk = 64 << 10;

  const auto encrypting = testing::RunInChild([] { testing::LimitFileSize(kRoomOnDisk); }, [&] {
    return static_cast<int>(EncryptFileTo(files, plain, decrypted, kPassword, nullptr));
  });
  EXPECT_EQ(encrypting.exitCode, static_cast<int>(EncryptOutcome::TargetWriteFailed));

  const auto decrypting = testing::RunInChild([] { testing::LimitFileSize(kRoomOnDisk); }, [&] {
    return static_cast<int>(DecryptFileTo(files, encrypted, decrypted, kPassword, nullptr));
  });
  EXPECT_EQ(decrypting.exitCode, static_cast<int>(DecryptOutcome::TargetWriteFailed));

  EXPECT_EQ(ReadBytes(plain), content);
  EXPECT_EQ(ReadBytes(encrypted), whole);
  EXPECT_EQ(ReadBytes(decrypted), kKeepMe);
  ExpectOnly({"report.txt", "已加密_report.txt", "已解密_report.txt"});
}

TEST_F(EngineFaultTest, AReadErrorInTheMiddleOfTheSourceIsReportedAndLeavesNothing) {
  const Bytes content = PatternBytes(kSeveralChunks, 4);
  const Bytes whole = Encrypt(content);
  WriteBytes(decrypted, kKeepMe);

  FaultAfterFirstChunk breakPlain([&] { BreakOpenDescriptorOf(plain); });
  EXPECT_EQ(EncryptFileTo(files, plain, decrypted, kPassword, &breakPlain),
            EncryptOutcome::SourceUnreadable);
  EXPECT_TRUE(breakPlain.fired());

  // Decrypting has no outcome of its own for a read error: the content could
  // not be verified, which is all the user can be told.
  FaultAfterFirstChunk breakEncrypted([&] { BreakOpenDescriptorOf(encrypted); });
  EXPECT_EQ(DecryptFileTo(files, encrypted, decrypted, kPassword, &breakEncrypted),
            DecryptOutcome::ContentTampered);
  EXPECT_TRUE(breakEncrypted.fired());

  EXPECT_EQ(ReadBytes(plain), content);
  EXPECT_EQ(ReadBytes(encrypted), whole);
  EXPECT_EQ(ReadBytes(decrypted), kKeepMe);
  ExpectOnly({"report.txt", "已加密_report.txt", "已解密_report.txt"});
}

TEST_F(EngineFaultTest, ASourceCutShortWhileReadIsReportedAndLeavesNothing) {
  const Bytes content = PatternBytes(kSeveralChunks, 5);
  Encrypt(content);
  WriteBytes(decrypted, kKeepMe);

  FaultAfterFirstChunk shrinkPlain([&] { std::filesystem::resize_file(plain, 1000); });
  EXPECT_EQ(EncryptFileTo(files, plain, decrypted, kPassword, &shrinkPlain),
            EncryptOutcome::SourceUnreadable);
  FaultAfterFirstChunk shrinkEncrypted([&] { std::filesystem::resize_file(encrypted, 1000); });
  EXPECT_EQ(DecryptFileTo(files, encrypted, decrypted, kPassword, &shrinkEncrypted),
            DecryptOutcome::ContentTampered);

  EXPECT_EQ(ReadBytes(decrypted), kKeepMe);
  ExpectOnly({"report.txt", "已加密_report.txt", "已解密_report.txt"});
}

TEST_F(EngineFaultTest, ASourceDeletedWhileReadIsStillReadWhole) {
  // The open handle keeps the file's bytes; deleting its name loses nothing.
  const Bytes content = PatternBytes(kSeveralChunks, 6);
  WriteBytes(plain, content);
  FaultAfterFirstChunk removePlain([&] { std::filesystem::remove(plain); });
  EXPECT_EQ(EncryptFileTo(files, plain, encrypted, kPassword, &removePlain), EncryptOutcome::Written);
  FaultAfterFirstChunk removeEncrypted([&] { std::filesystem::remove(encrypted); });
  EXPECT_EQ(DecryptFileTo(files, encrypted, decrypted, kPassword, &removeEncrypted),
            DecryptOutcome::Written);
  EXPECT_EQ(ReadBytes(decrypted), content);
  ExpectOnly({"已解密_report.txt"});
}

TEST_F(EngineFaultTest, ATargetFolderThatIsMissingOrAFileCreatesNothing) {
  const Bytes content = PatternBytes(1000, 7);
  const Bytes whole = Encrypt(content);
  for (const std::string& target : {folder.File("missing/out.txt"), folder.File("report.txt/out.txt")}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(EncryptFileTo(files, plain, target, kPassword, nullptr), EncryptOutcome::TargetNotCreated);
    EXPECT_EQ(DecryptFileTo(files, encrypted, target, kPassword, nullptr),
              DecryptOutcome::TargetNotCreated);
  }
  EXPECT_EQ(ReadBytes(plain), content);
  EXPECT_EQ(ReadBytes(encrypted), whole);
  ExpectOnly({"report.txt", "已加密_report.txt"});
}

TEST_F(EngineFaultTest, ATargetFolderWithoutWriteRightsKeepsItsFiles) {
  // Root writes anywhere; the child gives that up first.
  if (!testing::CanDropRoot()) GTEST_SKIP() << "cannot give up root here";
  const Bytes content = PatternBytes(1000, 8);
  const Bytes whole = Encrypt(content);
  const auto locked = folder.path() / "locked";
  std::filesystem::create_directory(locked);
  const std::string target = (locked / "out.txt").string();
  WriteBytes(target, kKeepMe);
  const auto writeRights = std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                           std::filesystem::perms::others_write;
  std::filesystem::permissions(locked, writeRights, std::filesystem::perm_options::remove);
  const auto withoutRoot = &testing::DropRoot;

  const auto encrypting = testing::RunInChild(withoutRoot, [&] {
    return static_cast<int>(EncryptFileTo(files, plain, target, kPassword, nullptr));
  });
  EXPECT_EQ(encrypting.exitCode, static_cast<int>(EncryptOutcome::TargetNotCreated));
  const auto decrypting = testing::RunInChild(withoutRoot, [&] {
    return static_cast<int>(DecryptFileTo(files, encrypted, target, kPassword, nullptr));
  });
  EXPECT_EQ(decrypting.exitCode, static_cast<int>(DecryptOutcome::TargetNotCreated));

  EXPECT_EQ(ReadBytes(target), kKeepMe);
  std::vector<std::string> lockedNames;
  for (const auto& entry : std::filesystem::directory_iterator(locked)) {
    lockedNames.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(lockedNames, std::vector<std::string>{"out.txt"});
  EXPECT_EQ(ReadBytes(encrypted), whole);
  std::filesystem::permissions(locked, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

}  // namespace
}  // namespace zorvanel
