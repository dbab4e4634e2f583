// Progress and Cancel of the window jobs, through the fake window: what the
// display is told, and what is on disk after Cancel at each stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/file_encryption.h"
#include "jobs/decrypt_job.h"
#include "jobs/encrypt_job.h"
#include "jobs/files_job.h"
#include "payload/content_pipeline.h"
#include "support/fake_job_window.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::FakeJobWindow;
using testing::PatternBytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Several chunks, so that progress comes in several steps.
constexpr std::size_t kContentSize = 5 * kContentChunkSize + 1234;

// Collects the entries' file names and sorts them, because directory iteration order is
// unspecified and the tests compare against fixed, ordered vectors.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// True only strictly inside the given stage. A status at 0 bytes or at bytesTotal never matches,
// so Cancel falls on a status that has more to come. With kContentSize of five chunks plus 1234,
// neither the first status nor the last can trigger it.
bool MidStage(const JobStatus& status, JobStage stage) {
  return status.stage == stage && status.bytesDone > 0 && status.bytesDone < status.bytesTotal;
}

class JobCancelTest : public ::testing::Test {
 protected:
  JobCancelTest() {
    // The source file exists before each test. Both boxes hold the same password, so an encrypt
    // job gets past its password checks.
    WriteBytes(source, content);
    window.pathBox = source;
    window.passwordBox = "secret";
    window.confirmationBox = "secret";
  }

  void MakeEncrypted() {
    // Uses the engine directly rather than a job, so the encrypted file is ready and no job output
    // or window event comes from making it. The path box then points the decrypt jobs at it.
    ASSERT_EQ(EncryptFileTo(files, source, encrypted, "secret", nullptr), EncryptOutcome::Written);
    window.pathBox = encrypted;
  }

  // Cancel ends the job at the status it was pressed on: nothing more moves.
  void ExpectStoppedAtCancel() const {
    const std::vector<JobStatus> statuses = window.StatusesShown();
    ASSERT_FALSE(statuses.empty());
    // The last status shown is short of its total, so nothing ran on to the end after Cancel was
    // pressed.
    EXPECT_LT(statuses.back().bytesDone, statuses.back().bytesTotal);
    EXPECT_EQ(window.progressOpened, window.progressClosed) << "the display closes with the job";
  }

  // The box names the output that was not made, when one was chosen, and
  // says that the source is untouched.
  void ExpectCancelledBox(const std::optional<std::string>& output, const std::string& from) const {
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].title, "已取消");
    EXPECT_EQ(window.messages[0].text, output ? "已取消：没有生成“" + *output + "”，源文件“" + from + "”没有改动。"
                                              : "已取消：没有生成任何文件，源文件“" + from + "”没有改动。");
    EXPECT_EQ(window.messages[0].icon, MessageIcon::Information);
    // The caption is back to the program's name once the job has ended.
    EXPECT_EQ(window.caption, "Zorvanel");
  }

  Files& files = SystemFiles();
  // Members are initialised in declaration order: folder must come before source, encrypted and
  // target, whose paths it builds, and content before the constructor writes it.
  TempFolder folder;
  const std::vector<std::uint8_t> content = PatternBytes(kContentSize, 5);
  const std::string source = folder.File("report.bin");
  const std::string encrypted = folder.File("已加密_report.bin");
  const std::string target = folder.File("out.bin");
  FakeJobWindow window;
};

TEST_F(JobCancelTest, EncryptReportsEveryStepOfTheContent) {
  window.saveDialogAnswers = {target};
  EncryptJob(window, files, NativeConventions());
  const std::vector<JobStatus> statuses = window.StatusesShown();
  // Five full chunks plus a 1234-byte tail make six chunks, so at least six statuses are expected.
  ASSERT_GE(statuses.size(), 6u);
  for (std::size_t index = 0; index < statuses.size(); ++index) {
    EXPECT_EQ(statuses[index].stage, JobStage::Encrypting);
    EXPECT_EQ(statuses[index].file, source);
    EXPECT_EQ(statuses[index].fileNumber, 1u);
    EXPECT_EQ(statuses[index].fileCount, 1u);
    EXPECT_EQ(statuses[index].bytesTotal, static_cast<std::int64_t>(kContentSize));
    if (index > 0) {
      // Progress never goes backwards between consecutive statuses.
      EXPECT_GE(statuses[index].bytesDone, statuses[index - 1].bytesDone);
    }
  }
  EXPECT_EQ(statuses.back().bytesDone, static_cast<std::int64_t>(kContentSize));
  EXPECT_EQ(window.messages.at(0).title, "成功");
  // Exactly one display is opened and closed for the whole job.
  EXPECT_EQ(window.progressOpened, 1);
  EXPECT_EQ(window.progressClosed, 1);
}

TEST_F(JobCancelTest, DecryptShowsVerifyingThenIdlesForTheDialogThenDecrypting) {
  MakeEncrypted();
  window.saveDialogAnswers = {target};
  DecryptJobWithKeptLimit(window, files, NativeConventions(), 0);
  std::vector<JobStage> stages;
  bool idledBeforeDecrypting = false;
  // Statuses with working false are the idle calls. Each one records whether the stage just before
  // it was Verifying, and the last idle call's answer is the one kept.
  for (const auto& call : window.progressCalls) {
    if (!call.working) {
      idledBeforeDecrypting = !stages.empty() && stages.back() == JobStage::Verifying;
      continue;
    }
    // Repeated statuses of one stage are collapsed, so only the order of distinct stages is
    // compared.
    if (stages.empty() || stages.back() != call.status.stage) stages.push_back(call.status.stage);
  }
  EXPECT_EQ(stages, (std::vector<JobStage>{JobStage::Verifying, JobStage::Decrypting}));
  EXPECT_TRUE(idledBeforeDecrypting) << "nothing shows while the save dialog is open";
  EXPECT_EQ(window.StatusesShown().back().bytesDone, static_cast<std::int64_t>(kContentSize));
  EXPECT_EQ(ReadBytes(target), content);
}

TEST_F(JobCancelTest, CancelMidEncryptLeavesTheFolderAsBefore) {
  // Taken before the job, so any leftover output or temporary file would show up as an extra name.
  const std::vector<std::string> before = folder.Names();
  window.saveDialogAnswers = {target};
  window.cancelWhen = [](const JobStatus& status) { return MidStage(status, JobStage::Encrypting); };
  EncryptJob(window, files, NativeConventions());
  EXPECT_EQ(folder.Names(), before);
  ExpectStoppedAtCancel();
  ExpectCancelledBox(target, source);
}

TEST_F(JobCancelTest, CancelMidEncryptLeavesAReplacedTargetAsItWas) {
  const std::vector<std::uint8_t> old = PatternBytes(100, 9);
  // The target already exists with 100 known bytes, so the test can tell whether Cancel kept the
  // old content or left part of the new one.
  WriteBytes(target, old);
  window.saveDialogAnswers = {target};  // the user confirmed replacing it
  window.cancelWhen = [](const JobStatus& status) { return MidStage(status, JobStage::Encrypting); };
  EncryptJob(window, files, NativeConventions());
  EXPECT_EQ(ReadBytes(target), old);
  ExpectCancelledBox(target, source);
}

TEST_F(JobCancelTest, CancelMidVerifyLeavesTheFolderAsBeforeAndAsksNothing) {
  MakeEncrypted();
  const std::vector<std::string> before = folder.Names();
  window.saveDialogAnswers = {target};
  // Cancel comes before verifying ends, so the job never reaches the save dialog and no output is
  // chosen. That is why the box gets std::nullopt.
  window.cancelWhen = [](const JobStatus& status) { return MidStage(status, JobStage::Verifying); };
  DecryptJob(window, files, NativeConventions());
  EXPECT_EQ(folder.Names(), before);
  EXPECT_TRUE(window.dialogsShown.empty()) << "no save dialog after Cancel";
  ExpectStoppedAtCancel();
  ExpectCancelledBox(std::nullopt, encrypted);
}

// The progress display and the cancelled box speak the job's language; a
// language picked while the job runs waits for the next job.
TEST_F(JobCancelTest, CancelledJobsSpeakTheLanguageTheyStartedIn) {
  MakeEncrypted();
  window.language = Language::English;
  // The language is switched to Chinese on every status the window sees. The display's only
  // language and the box's English text show that the job never picked up the switch.
  window.cancelWhen = [this](const JobStatus& status) {
    window.language = Language::Chinese;
    return MidStage(status, JobStage::Verifying);
  };
  DecryptJob(window, files, NativeConventions());
  EXPECT_EQ(window.progressLanguages, std::vector<Language>{Language::English});
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].title, "Cancelled");
  EXPECT_EQ(window.messages[0].text, "Cancelled: no file was made; the source \"" + encrypted + "\" is untouched.");
}

// Content too large to keep in memory is read a second time into the target:
// Cancel there leaves no target, and a target being replaced stays as it was.
TEST_F(JobCancelTest, CancelMidDecryptLeavesTheFolderAsBefore) {
  MakeEncrypted();
  // Two passes on one fixture. The first pass's Cancel leaves no target, so the second pass writes
  // a 10-byte target itself and takes its snapshot afterwards.
  for (const bool targetExisted : {false, true}) {
    SCOPED_TRACE(targetExisted ? "replacing a file" : "a new file");
    if (targetExisted) WriteBytes(target, PatternBytes(10, 1));
    const std::vector<std::string> before = folder.Names();
    const std::vector<std::uint8_t> targetBefore = targetExisted ? ReadBytes(target) : std::vector<std::uint8_t>{};
    // The window is reset on each pass, so messages, displays and dialogs from the first pass do
    // not count in the second.
    window = FakeJobWindow();
    window.pathBox = encrypted;
    window.passwordBox = "secret";
    window.saveDialogAnswers = {target};
    window.cancelWhen = [](const JobStatus& status) { return MidStage(status, JobStage::Decrypting); };
    // A kept limit of 1024 is far below kContentSize, which puts this job on the path the comment
    // above the test describes.
    DecryptJobWithKeptLimit(window, files, NativeConventions(), 1024);
    EXPECT_EQ(folder.Names(), before);
    if (targetExisted) {
      EXPECT_EQ(ReadBytes(target), targetBefore);
    }
    // The save dialog was shown once, because Cancel comes only in the Decrypting stage, after the
    // output was chosen.
    EXPECT_EQ(window.dialogsShown.size(), 1u);
    ExpectStoppedAtCancel();
    ExpectCancelledBox(target, encrypted);
  }
}

// A job that fails keeps its display, told that it failed, until the
// failure's box is closed: the progress window shows the failure meanwhile.
// Any other outcome's display is gone before its box shows.
TEST_F(JobCancelTest, OnlyAFailedJobsDisplayOutlastsItsBoxShowingTheFailure) {
  MakeEncrypted();
  // The folder "missing" is never made, so writing to this path fails. This is how both write
  // failures below are caused.
  const std::string unreachable = folder.File("missing/out.bin");
  struct Case {
    const char* what;
    bool encrypt;
    std::string password;
    std::string target;
    bool fails;
  };
  // Each case runs on a fresh window with its own target from saveDialogAnswers. Only the three
  // failing cases expect an error box.
  for (const Case& c : {Case{"encrypted", true, "secret", target, false},
                        Case{"encrypt cannot write", true, "secret", unreachable, true},
                        Case{"decrypted", false, "secret", folder.File("back.bin"), false},
                        Case{"verify finds the wrong password", false, "wrong", target, true},
                        Case{"decrypt cannot write", false, "secret", unreachable, true}}) {
    SCOPED_TRACE(c.what);
    window = FakeJobWindow();
    window.pathBox = c.encrypt ? source : encrypted;
    window.passwordBox = c.password;
    window.confirmationBox = c.password;
    window.saveDialogAnswers = {c.target};
    if (c.encrypt) {
      EncryptJob(window, files, NativeConventions());
    } else {
      DecryptJobWithKeptLimit(window, files, NativeConventions(), 0);
    }
    ASSERT_EQ(window.displays.size(), 1u);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].icon, c.fails ? MessageIcon::Error : MessageIcon::Information);
    // failedAfterMessages of 0 means the display was told of the failure before any box appeared.
    // closedAfterMessages of 1 means it closed only after the box. A success closes with no box
    // yet shown.
    EXPECT_EQ(window.displays[0].failedAfterMessages, c.fails ? std::optional<std::size_t>(0) : std::nullopt);
    EXPECT_EQ(window.displays[0].closedAfterMessages, c.fails ? 1u : 0u);
  }
}

// One file at a time, so that the files Cancel finds done are always the
// same; a stop with files side by side is tested in batch_run_test.
class FilesJobCancelTest : public ::testing::Test {
 protected:
  FilesJobCancelTest() {
    ::setenv("ZORVANEL_WORKERS", "1", 1);
    std::filesystem::create_directory(sources.path() / "out");
    for (const char* name : {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"}) {
      paths.push_back(sources.File(name));
      // Each file's pattern seed is its 1-based position, 1 to 5, so the five contents differ and
      // a swapped output would not decrypt to its source.
      WriteBytes(paths.back(), PatternBytes(kFileSize, static_cast<std::uint32_t>(paths.size())));
    }
    window.pathBox = PathBoxText(paths);
    window.passwordBox = "secret";
    window.confirmationBox = "secret";
    window.folderDialogAnswers = {out};
  }

  ~FilesJobCancelTest() override { ::unsetenv("ZORVANEL_WORKERS"); }

  // Three chunks plus 77 bytes, so each file reports progress in several steps. The whole run's
  // total is 5 * kFileSize.
  static constexpr std::size_t kFileSize = 3 * kContentChunkSize + 77;
  TempFolder sources;
  const std::string out = sources.File("out");
  std::vector<std::string> paths;
  FakeJobWindow window;
};

TEST_F(FilesJobCancelTest, ProgressCountsTheFilesAndTheWholeRunsBytes) {
  EncryptFilesJob(window, SystemFiles(), SystemFolders(), NativeConventions());
  const std::vector<JobStatus> statuses = window.StatusesShown();
  ASSERT_FALSE(statuses.empty());
  std::vector<std::size_t> numbers;
  for (const JobStatus& status : statuses) {
    EXPECT_EQ(status.fileCount, 5u);
    EXPECT_EQ(status.bytesTotal, static_cast<std::int64_t>(5 * kFileSize));
    // fileNumber is 1-based, so file number n names paths[n - 1].
    EXPECT_EQ(status.file, paths.at(status.fileNumber - 1));
    if (numbers.empty() || numbers.back() != status.fileNumber) numbers.push_back(status.fileNumber);
  }
  EXPECT_EQ(numbers, (std::vector<std::size_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(statuses.back().bytesDone, static_cast<std::int64_t>(5 * kFileSize));
  EXPECT_EQ(window.messages.at(0).title, "成功");
}

TEST_F(FilesJobCancelTest, CancelInTheThirdOfFiveKeepsTheFirstTwoAndNothingMore) {
  window.cancelWhen = [](const JobStatus& status) {
    // bytesDone counts the whole run, so more than 2 * kFileSize in file 3 means files 1 and 2 are
    // finished. With one worker they are the only files done.
    return status.fileNumber == 3 && status.bytesDone > static_cast<std::int64_t>(2 * kFileSize);
  };
  EncryptFilesJob(window, SystemFiles(), SystemFolders(), NativeConventions());

  EXPECT_EQ(NamesIn(out), (std::vector<std::string>{"已加密_a.bin", "已加密_b.bin"}));
  for (int index = 0; index < 2; ++index) {
    // The same scratch name is reused on each pass and removed after each check, so the final
    // NamesIn check above stays unaffected and no stale file is compared.
    const std::string decrypted = sources.File("check.out");
    ASSERT_EQ(DecryptFileTo(SystemFiles(), out + "/已加密_" + std::filesystem::path(paths[index]).filename().string(),
                            decrypted, "secret", nullptr),
              DecryptOutcome::Written);
    EXPECT_EQ(ReadBytes(decrypted), ReadBytes(paths[index]));
    std::filesystem::remove(decrypted);
  }
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].title, "已取消");
  EXPECT_EQ(window.messages[0].icon, MessageIcon::Information);
  // The kept outputs come first and then the outputs that were not made, for c, d and e, each
  // under its own heading.
  EXPECT_EQ(window.messages[0].text, "已取消：完成 2 个，失败 0 个，未完成 3 个\r\n\r\n"
                                     "已完成并保留：\r\n" + out + "/已加密_a.bin\r\n" + out + "/已加密_b.bin\r\n"
                                     "没有生成（源文件没有改动）：\r\n" + out + "/已加密_c.bin\r\n" + out +
                                         "/已加密_d.bin\r\n" + out + "/已加密_e.bin");
  EXPECT_EQ(window.pathBox, PathBoxText(paths)) << "the list stays for another try";
  EXPECT_EQ(window.caption, "Zorvanel");
  EXPECT_EQ(window.progressOpened, window.progressClosed);
}

TEST_F(FilesJobCancelTest, CancelledFilesSpeakTheWindowsLanguage) {
  window.language = Language::English;
  window.cancelWhen = [](const JobStatus& status) {
    return status.fileNumber == 3 && status.bytesDone > static_cast<std::int64_t>(2 * kFileSize);
  };
  EncryptFilesJob(window, SystemFiles(), SystemFolders(), NativeConventions());
  EXPECT_EQ(window.progressLanguages, std::vector<Language>{Language::English});
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].title, "Cancelled");
  // Only the first line, up to the first CRLF, is compared exactly. The listed sections below are
  // only searched for.
  EXPECT_EQ(window.messages[0].text.substr(0, window.messages[0].text.find("\r\n")),
            "Cancelled: 2 done, 0 failed, 3 not done");
  EXPECT_NE(window.messages[0].text.find("Done and kept:\r\n"), std::string::npos);
  EXPECT_NE(window.messages[0].text.find("Not made (their sources are untouched):\r\n" + out + "/已加密_c.bin"),
            std::string::npos);
}

TEST_F(FilesJobCancelTest, FilesThatFailedKeepTheDisplayShowingTheFailureUntilTheBoxIsClosed) {
  // One real file and one missing file make a run with one success and one failure, which is
  // enough for the error icon and the failed display.
  window.pathBox = PathBoxText({paths[0], sources.File("missing.bin")});
  EncryptFilesJob(window, SystemFiles(), SystemFolders(), NativeConventions());
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].icon, MessageIcon::Error);
  ASSERT_EQ(window.displays.size(), 1u);
  EXPECT_EQ(window.displays[0].failedAfterMessages, std::optional<std::size_t>(0));
  EXPECT_EQ(window.displays[0].closedAfterMessages, 1u);
}

}  // namespace
}  // namespace zorvanel
