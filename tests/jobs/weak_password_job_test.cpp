// A weak password gets one question before the job goes on: after the
// password and the source have passed their checks, before the save or
// folder dialog. Continue goes on exactly as with a strong password; Cancel
// ends the job with nothing said and nothing written. Decrypting never asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file_encryption.h"
#include "jobs/decrypt_job.h"
#include "jobs/encrypt_job.h"
#include "jobs/files_job.h"
#include "support/fake_job_window.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::FakeJobWindow;
using testing::PatternBytes;
using testing::TempFolder;
using testing::WriteBytes;

// The tests below rely on the job treating the first password as weak and the second as strong.
constexpr const char* kWeak = "monkey2024";
constexpr const char* kStrong = "kx7mpqzw3hrv";

class WeakPasswordJobTest : public ::testing::Test {
 protected:
  // Every test starts with the weak password typed into both boxes and one source in the path box,
  // so the job asks unless a test changes that.
  WeakPasswordJobTest() {
    WriteBytes(source, PatternBytes(3000, 5));
    WriteBytes(second, PatternBytes(2000, 6));
    window.pathBox = source;
    Type(kWeak);
  }

  void Type(const std::string& password) {
    window.passwordBox = password;
    window.confirmationBox = password;
  }
  // Both single and several sources go through EncryptFilesJob, which picks the save or folder
  // dialog from the path box.
  void Encrypt() { EncryptFilesJob(window, files, folders, NativeConventions()); }

  Files& files = SystemFiles();
  Folders& folders = SystemFolders();
  TempFolder folder;
  TempFolder outputs;
  const std::string source = folder.File("report.txt");
  const std::string second = folder.File("notes.txt");
  const std::string target = outputs.File("report.enc");
  FakeJobWindow window;
};

TEST_F(WeakPasswordJobTest, AsksBeforeTheSaveDialogAndContinueGoesOnAsBefore) {
  window.saveDialogAnswers = {target};
  Encrypt();
  ASSERT_EQ(window.questions.size(), 1u);
  const FakeJobWindow::Question& question = window.questions[0];
  // No event was recorded before the question, so the save dialog and everything after it came
  // later.
  EXPECT_EQ(question.eventsBefore, 0u);  // nothing before it, the save dialog after it
  EXPECT_EQ(question.title, "密码太弱");
  EXPECT_EQ(question.text, TextOf(Text::WeakPasswordQuestion));
  EXPECT_EQ(question.goOn, "继续");
  EXPECT_EQ(question.stop, "取消");
  // The order is fixed: dialog with the suggested name, working caption, restored caption, output
  // path, then the success message.
  EXPECT_EQ(window.events, (std::vector<std::string>{
                               "dialog:已加密_report.txt",
                               "caption:正在加密",
                               "caption:Zorvanel",
                               "path:" + target,
                               "message:成功:创建加密文件“" + target + "”成功！",
                           }));
  const std::string check = outputs.File("check");
  // Deciphering with the weak password proves Continue encrypted with exactly what was typed.
  EXPECT_EQ(DecryptFileTo(files, target, check, kWeak, nullptr), DecryptOutcome::Written);
}

TEST_F(WeakPasswordJobTest, CancelEndsTheJobSilently) {
  window.saveDialogAnswers = {target};
  // A false answer is Cancel.
  window.questionAnswers = {false};
  Encrypt();
  EXPECT_EQ(window.questions.size(), 1u);
  EXPECT_TRUE(window.events.empty());
  EXPECT_TRUE(outputs.Names().empty());
  // Cancel must stop before any progress window opens, not just before writing.
  EXPECT_EQ(window.progressOpened, 0);
}

TEST_F(WeakPasswordJobTest, ChecksComeFirstAndAStrongPasswordIsNeverQuestioned) {
  struct Case {
    const char* why;
    std::string password;
    std::string confirmation;
    std::string path;
    std::string firstEvent;
  };
  // A confirmation mismatch or a missing source fails before the question, with its error as the
  // first event. A strong password goes straight to the save dialog.
  const Case cases[] = {
      {"passwords differ", kWeak, "monkey2025", source, "message:错误:对不起，两次密码不一致！"},
      {"source missing", kWeak, kWeak, folder.File("missing.txt"), "message:错误:指定文件不存在！"},
      {"strong password", kStrong, kStrong, source, "dialog:已加密_report.txt"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.why);
    // A fresh window per case keeps questions and events from one case out of the next.
    FakeJobWindow fresh;
    fresh.pathBox = row.path;
    fresh.passwordBox = row.password;
    fresh.confirmationBox = row.confirmation;
    EncryptFilesJob(fresh, files, folders, NativeConventions());
    EXPECT_TRUE(fresh.questions.empty());
    ASSERT_FALSE(fresh.events.empty());
    EXPECT_EQ(fresh.events.front(), row.firstEvent);
  }
}

TEST_F(WeakPasswordJobTest, DecryptingNeverAsks) {
  window.saveDialogAnswers = {target};
  Encrypt();
  // The questions from encrypting are cleared, so only questions the decrypt job asks can be
  // counted.
  window.questions.clear();
  window.pathBox = target;
  window.saveDialogAnswers = {outputs.File("back.txt")};
  DecryptFilesJob(window, files, folders, NativeConventions());
  EXPECT_TRUE(window.questions.empty());
  EXPECT_EQ(window.messages.back().title, "成功");
}

TEST_F(WeakPasswordJobTest, SeveralFilesAskOnceBeforeTheFolderDialog) {
  // Two sources make the job use the folder dialog, yet one question covers the whole batch.
  window.pathBox = PathBoxText({source, second});
  window.folderDialogAnswers = {outputs.path().string()};
  window.questionAnswers = {false};
  Encrypt();
  EXPECT_EQ(window.questions.size(), 1u);
  EXPECT_TRUE(window.events.empty());
  EXPECT_TRUE(outputs.Names().empty());

  // The second run appends to the same window, so its question is the second one recorded. No
  // events precede it because the cancelled first run recorded none.
  window.questionAnswers = {true};
  Encrypt();
  EXPECT_EQ(window.questions.size(), 2u);
  EXPECT_EQ(window.questions[1].eventsBefore, 0u);
  // Each output takes the encrypt prefix in front of its source name, listed in sorted order.
  EXPECT_EQ(outputs.Names(), (std::vector<std::string>{"已加密_notes.txt", "已加密_report.txt"}));
}

TEST_F(WeakPasswordJobTest, TheQuestionSpeaksTheJobsLanguage) {
  // Title and both button words follow the window's language, not a fixed one.
  window.language = Language::English;
  Encrypt();
  ASSERT_EQ(window.questions.size(), 1u);
  EXPECT_EQ(window.questions[0].title, "Weak password");
  EXPECT_EQ(window.questions[0].goOn, "Continue");
  EXPECT_EQ(window.questions[0].stop, "Cancel");
}

}  // namespace
}  // namespace zorvanel
