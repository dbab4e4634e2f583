// Jobs side by side: two encryptions, an encryption beside a decryption, and
// the window jobs on their own threads, all in one folder at the same time.
// Each writes its own correct file; none sees another's temporary file or
// dialog. Meant to run under ThreadSanitizer too (the tsan preset).
#include <barrier>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "jobs/decrypt_job.h"
#include "jobs/encrypt_job.h"
#include "engine/file_encryption.h"
#include "texts/texts.h"
#include "platform/path_conventions.h"
#include "platform/files.h"
#include "support/fake_job_window.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::FakeJobWindow;
using testing::PatternBytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// Several chunks each, so the two jobs really overlap in their reads and writes.
constexpr std::size_t kContentSize = std::size_t{2} << 20;

// Holds each job at its first progress report until the other got there too.
class MeetingPoint final : public ProgressListener {
 public:
  // The listener keeps only a reference, so the barrier must outlive every job that reports to it;
  // each job gets its own MeetingPoint, so met_ is never touched by two threads.
  explicit MeetingPoint(std::barrier<>& barrier) : barrier_(barrier) {}
  // The barrier counts 2, so each job must report progress at least once, or the other waits here
  // forever; after the first report the call returns at once.
  void Advanced(std::int64_t, std::int64_t) override {
    if (met_) return;
    met_ = true;
    barrier_.arrive_and_wait();
  }

 private:
  std::barrier<>& barrier_;
  // Set before waiting, so a second report from the same job never arrives at the barrier a second
  // time.
  bool met_ = false;
};

class ConcurrencyTest : public ::testing::Test {
 protected:
  // One Files object is used by both threads of each test.
  Files& files = SystemFiles();
  TempFolder folder;

  // Writes kContentSize pattern bytes under name and returns them for later comparison; each test
  // uses different seeds so one job's output can't pass for the other's.
  Bytes Plain(const std::string& name, std::uint32_t seed) {
    Bytes content = PatternBytes(kContentSize, seed);
    WriteBytes(folder.File(name), content);
    return content;
  }

  // Decrypts into a scratch file and removes it again, so the final folder.Names() check sees only
  // the jobs' own files.
  Bytes Decrypted(const std::string& encryptedName, const std::string& password) {
    const std::string checked = folder.File("checked");
    EXPECT_EQ(DecryptFileTo(files, folder.File(encryptedName), checked, password, nullptr),
              DecryptOutcome::Written);
    Bytes content = ReadBytes(checked);
    std::filesystem::remove(checked);
    return content;
  }
};

TEST_F(ConcurrencyTest, TwoEncryptionsIntoOneFolderEachWriteTheirOwnFile) {
  const Bytes first = Plain("first", 1);
  const Bytes second = Plain("second", 2);
  // Two parties: this thread and `other`; neither starts moving content until both have.
  std::barrier<> bothStarted(2);
  EncryptOutcome firstOutcome{};
  EncryptOutcome secondOutcome{};
  // secondOutcome is written only on the other thread and read only after join(), which orders the
  // write before the read.
  std::thread other([&] {
    MeetingPoint meet(bothStarted);
    secondOutcome = EncryptFileTo(files, folder.File("second"), folder.File("second.enc"), "two", &meet);
  });
  MeetingPoint meet(bothStarted);
  firstOutcome = EncryptFileTo(files, folder.File("first"), folder.File("first.enc"), "one", &meet);
  // Joined before any outcome is checked.
  other.join();

  EXPECT_EQ(firstOutcome, EncryptOutcome::Written);
  EXPECT_EQ(secondOutcome, EncryptOutcome::Written);
  EXPECT_EQ(Decrypted("first.enc", "one"), first);
  EXPECT_EQ(Decrypted("second.enc", "two"), second);
  // The exact list also shows that neither job left a temporary file behind.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"first", "first.enc", "second", "second.enc"}));
}

TEST_F(ConcurrencyTest, AnEncryptionBesideADecryptionEachWriteTheirOwnFile) {
  const Bytes first = Plain("first", 3);
  const Bytes second = Plain("second", 4);
  // Prepared before any thread starts, so the decryption has a finished file to read.
  ASSERT_EQ(EncryptFileTo(files, folder.File("second"), folder.File("second.enc"), "two", nullptr),
            EncryptOutcome::Written);
  // Removed so that the second file can only come from the concurrent decryption.
  std::filesystem::remove(folder.File("second"));
  std::barrier<> bothStarted(2);
  DecryptOutcome decrypted{};
  std::thread other([&] {
    MeetingPoint meet(bothStarted);
    // The decryption's first progress report also meets the barrier, so both directions run at
    // once.
    decrypted = DecryptFileTo(files, folder.File("second.enc"), folder.File("second"), "two", &meet);
  });
  MeetingPoint meet(bothStarted);
  const EncryptOutcome encrypted =
      EncryptFileTo(files, folder.File("first"), folder.File("first.enc"), "one", &meet);
  other.join();

  EXPECT_EQ(encrypted, EncryptOutcome::Written);
  EXPECT_EQ(decrypted, DecryptOutcome::Written);
  EXPECT_EQ(Decrypted("first.enc", "one"), first);
  EXPECT_EQ(ReadBytes(folder.File("second")), second);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"first", "first.enc", "second", "second.enc"}));
}

TEST_F(ConcurrencyTest, TwoEncryptionsRacingForOneTargetLeaveOneWholeFile) {
  // The target appears by one rename, so it is one file or the other, never a mix.
  const Bytes first = Plain("first", 5);
  const Bytes second = Plain("second", 6);
  std::barrier<> bothStarted(2);
  // Both jobs write to this one path.
  const std::string target = folder.File("target");
  std::thread other([&] {
    MeetingPoint meet(bothStarted);
    EXPECT_EQ(EncryptFileTo(files, folder.File("second"), target, "key", &meet), EncryptOutcome::Written);
  });
  MeetingPoint meet(bothStarted);
  EXPECT_EQ(EncryptFileTo(files, folder.File("first"), target, "key", &meet), EncryptOutcome::Written);
  other.join();

  // Whichever rename came last wins; the decrypted bytes must equal one whole source, not a blend
  // of the two.
  const Bytes result = Decrypted("target", "key");
  EXPECT_TRUE(result == first || result == second);
  // No second target and no temporary from the losing job remains.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"first", "second", "target"}));
}

// A window of its own for each job, as two presses of the buttons get from a
// real window: boxes, a save dialog answer, and a meeting point in the dialog.
std::unique_ptr<FakeJobWindow> WindowFor(const std::string& source, const std::string& password,
                                         const std::string& target, std::barrier<>& bothInDialog) {
  // Each job gets its own window, so the two jobs share no window state.
  auto window = std::make_unique<FakeJobWindow>();
  window->pathBox = source;
  window->passwordBox = password;
  window->confirmationBox = password;
  window->saveDialogAnswers.push_back(target);
  // The lambda keeps a reference to the barrier; the loop declares the barrier before the windows,
  // so it is destroyed after them.
  window->whileSaveDialogOpen = [&bothInDialog] { bothInDialog.arrive_and_wait(); };
  return window;
}

TEST_F(ConcurrencyTest, TwoWindowJobsSideBySideEachReportTheirOwnFile) {
  const Bytes first = Plain("first", 7);
  const Bytes second = Plain("second", 8);
  ASSERT_EQ(EncryptFileTo(files, folder.File("second"), folder.File("second.enc"), "two", nullptr),
            EncryptOutcome::Written);
  std::filesystem::remove(folder.File("second"));
  const PathConventions& conventions = NativeConventions();

  // Both passes run in one folder: the first writes first.enc and again.enc from the same source,
  // the second rewrites first.enc while second.enc is decrypted into second.
  for (const bool decryptBeside : {false, true}) {
    SCOPED_TRACE(decryptBeside ? "encrypt beside decrypt" : "two encrypts");
    // A fresh barrier for each pass; both jobs meet it inside their save dialogs.
    std::barrier<> bothInDialog(2);
    auto encrypting = WindowFor(folder.File("first"), "one", folder.File("first.enc"), bothInDialog);
    // In the two-encryption pass both windows read "first" but save to different targets.
    auto other = decryptBeside
                     ? WindowFor(folder.File("second.enc"), "two", folder.File("second"), bothInDialog)
                     : WindowFor(folder.File("first"), "one", folder.File("again.enc"), bothInDialog);
    // The lambda captures `other` by reference; it is read only until join().
    std::thread otherJob([&] {
      if (decryptBeside) {
        DecryptJob(*other, files, conventions);
      } else {
        EncryptJob(*other, files, conventions);
      }
    });
    EncryptJob(*encrypting, files, conventions);
    otherJob.join();

    // ASSERT, so messages[0] is never read when no message arrived.
    ASSERT_EQ(encrypting->messages.size(), 1u);
    EXPECT_EQ(encrypting->messages[0].text, EncryptedSuccessMessage(folder.File("first.enc")));
    ASSERT_EQ(other->messages.size(), 1u);
    const std::string otherTarget = decryptBeside ? folder.File("second") : folder.File("again.enc");
    EXPECT_EQ(other->messages[0].text, decryptBeside
                                           ? DecryptedSuccessMessage(otherTarget)
                                           : EncryptedSuccessMessage(otherTarget));
    // After success each window's path box shows the file its job wrote.
    EXPECT_EQ(encrypting->pathBox, folder.File("first.enc"));
    EXPECT_EQ(other->pathBox, otherTarget);
    EXPECT_EQ(Decrypted("first.enc", "one"), first);
    if (decryptBeside) {
      EXPECT_EQ(ReadBytes(otherTarget), second);
    } else {
      EXPECT_EQ(Decrypted("again.enc", "one"), first);
    }
  }
  // again.enc comes from the first pass and second from the second; no other name may appear.
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"again.enc", "first", "first.enc", "second", "second.enc"}));
}

}  // namespace
}  // namespace zorvanel
