// The window jobs in the strong format: the format the window chose as the
// job started is the one written, whatever the menu says meanwhile; .zvn
// names in the save dialog both ways; several files follow the choice; the
// key derivation shows as a stage of its own; the box's text (UTF-8) keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/file_format.h"
#include "jobs/decrypt_job.h"
#include "jobs/encrypt_job.h"
#include "jobs/files_job.h"
#include "support/fake_job_window.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::FakeJobWindow;
using testing::PatternBytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

constexpr const char* kPassword = "kx7mpqzw3hrv";

class StrongFormatJobTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A cheap derivation: the format is the same, only the cost differs.
    setenv("ZORVANEL_TEST_ARGON2", "1,8192", 1);
  }

  StrongFormatJobTest() {
    WriteBytes(source, content);
    window.pathBox = source;
    window.passwordBox = kPassword;
    window.confirmationBox = kPassword;
    window.format = FileFormat::Strong;
  }

  std::optional<FileFormat> FormatOf(const std::string& path) { return FormatOfFile(files, path); }

  Files& files = SystemFiles();
  Folders& folders = SystemFolders();
  TempFolder folder;
  TempFolder outputs;
  const std::string source = folder.File("report.txt");
  const std::vector<std::uint8_t> content = PatternBytes(200000, 9);
  FakeJobWindow window;
};

TEST_F(StrongFormatJobTest, RoundTripWithZvnNames) {
  const std::string encrypted = outputs.File("report.txt.zvn");
  window.saveDialogAnswers = {encrypted};
  EncryptFilesJob(window, files, folders, NativeConventions());
  ASSERT_EQ(window.dialogsShown.size(), 1u);
  EXPECT_EQ(window.dialogsShown[0].fileName, "report.txt.zvn");
  EXPECT_EQ(window.dialogsShown[0].defaultExtension, "*.zvn");
  EXPECT_EQ(window.messages.back().text, "创建加密文件“" + encrypted + "”成功！");
  EXPECT_EQ(FormatOf(encrypted), FileFormat::Strong);

  // Decrypting needs no choice: the compatible one in the menu changes nothing.
  window.format = FileFormat::Compatible;
  const std::string decrypted = outputs.File("report.txt");
  window.pathBox = encrypted;
  window.saveDialogAnswers = {decrypted};
  DecryptFilesJob(window, files, folders, NativeConventions());
  ASSERT_EQ(window.dialogsShown.size(), 2u);
  EXPECT_EQ(window.dialogsShown[1].fileName, "report.txt");
  EXPECT_EQ(window.dialogsShown[1].defaultExtension, "*.txt");
  EXPECT_EQ(ReadBytes(decrypted), content);
}

TEST_F(StrongFormatJobTest, ARunningJobKeepsTheFormatItStartedWith) {
  struct Case {
    FileFormat started;
    FileFormat pickedMeanwhile;
  };
  const Case cases[] = {{FileFormat::Strong, FileFormat::Compatible}, {FileFormat::Compatible, FileFormat::Strong}};
  int index = 0;
  for (const Case& row : cases) {
    SCOPED_TRACE(index);
    FakeJobWindow fresh;
    fresh.pathBox = source;
    fresh.passwordBox = kPassword;
    fresh.confirmationBox = kPassword;
    fresh.format = row.started;
    fresh.whileSaveDialogOpen = [&fresh, &row] { fresh.format = row.pickedMeanwhile; };
    const std::string target = outputs.File("out" + std::to_string(index++));
    fresh.saveDialogAnswers = {target};
    EncryptJob(fresh, files, NativeConventions());
    EXPECT_EQ(fresh.formatReads, 1);
    EXPECT_EQ(FormatOf(target), row.started);
  }
}

TEST_F(StrongFormatJobTest, SeveralFilesFollowTheChoice) {
  const std::string second = folder.File("notes.md");
  WriteBytes(second, PatternBytes(1000, 4));
  window.pathBox = PathBoxText({source, second});
  window.folderDialogAnswers = {outputs.path().string()};
  EncryptFilesJob(window, files, folders, NativeConventions());
  EXPECT_EQ(outputs.Names(), (std::vector<std::string>{"notes.md.zvn", "report.txt.zvn"}));
  EXPECT_EQ(FormatOf(outputs.File("notes.md.zvn")), FileFormat::Strong);
  EXPECT_EQ(FormatOf(outputs.File("report.txt.zvn")), FileFormat::Strong);
  // The derivation showed once, as its own stage, before any content moved.
  const std::vector<JobStatus> statuses = window.StatusesShown();
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.front().stage, JobStage::DerivingKey);
  EXPECT_EQ(std::count_if(statuses.begin(), statuses.end(),
                          [](const JobStatus& status) { return status.stage == JobStage::DerivingKey; }),
            1);
}

TEST_F(StrongFormatJobTest, TheDerivationIsAStageOfItsOwn) {
  window.saveDialogAnswers = {outputs.File("report.txt.zvn")};
  EncryptJob(window, files, NativeConventions());
  const std::vector<JobStatus> statuses = window.StatusesShown();
  ASSERT_GE(statuses.size(), 2u);
  EXPECT_EQ(statuses.front().stage, JobStage::DerivingKey);
  EXPECT_EQ(statuses.front().file, source);
  EXPECT_EQ(statuses.back().stage, JobStage::Encrypting);
}

TEST_F(StrongFormatJobTest, TheBoxTextKeysEvenWhereCodePage936HasNoSpelling) {
  // An emoji has no code page 936 bytes: the compatible format refuses it,
  // the strong one keys with the text's UTF-8 bytes.
  const std::string password = "\xf0\x9f\x98\x80 kx7mpqzw3hrv";
  window.passwordBox = password;
  window.confirmationBox = password;
  const std::string encrypted = outputs.File("emoji.zvn");
  window.saveDialogAnswers = {encrypted};
  EncryptJob(window, files, NativeConventions());
  EXPECT_EQ(FormatOf(encrypted), FileFormat::Strong);

  window.pathBox = encrypted;
  window.saveDialogAnswers = {outputs.File("back.txt")};
  DecryptJob(window, files, NativeConventions());
  EXPECT_EQ(ReadBytes(outputs.File("back.txt")), content);

  window.format = FileFormat::Compatible;
  window.pathBox = source;
  EncryptJob(window, files, NativeConventions());
  EXPECT_EQ(window.messages.back().text, "密码含有无法使用的字符！");
}

}  // namespace
}  // namespace zorvanel
