// The window jobs speak the language the window speaks as they start: every
// caption, message and title from that column, output names keeping the
// prefixes every build recognises, and the language kept to the job's end
// even when the user picks another meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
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
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

class JobLanguageTest : public ::testing::Test {
 protected:
  // Every test here starts in English, with a plain source and matching passwords.
  JobLanguageTest() {
    WriteBytes(source, content);
    window.language = Language::English;
    window.pathBox = source;
    window.passwordBox = "secret";
    window.confirmationBox = "secret";
  }

  Files& files = SystemFiles();
  Folders& folders = SystemFolders();
  TempFolder folder;
  const std::string source = folder.File("report.txt");
  const std::vector<std::uint8_t> content = PatternBytes(5000, 3);
  FakeJobWindow window;
};

TEST_F(JobLanguageTest, EncryptingAndDecryptingSpeakEnglish) {
  const std::string encrypted = folder.File("已加密_report.txt");
  const std::string decrypted = folder.File("已解密_report.txt");
  window.saveDialogAnswers = {encrypted};
  // Encrypt and decrypt share one window, so window.events holds both jobs' events in order.
  EncryptJob(window, files, NativeConventions());
  window.pathBox = encrypted;
  window.saveDialogAnswers = {decrypted};
  DecryptJob(window, files, NativeConventions());

  // The dialogs offer names with the Chinese prefixes even in English. Decrypt shows Verifying
  // before its dialog, and both jobs restore the program's name before setting the path and
  // showing the success box.
  EXPECT_EQ(window.events, (std::vector<std::string>{
                               "dialog:已加密_report.txt",
                               "caption:Encrypting",
                               "caption:Zorvanel",
                               "path:" + encrypted,
                               "message:Success:Created the encrypted file \"" + encrypted + "\"!",
                               "caption:Verifying",
                               "dialog:已解密_report.txt",
                               "caption:Decrypting",
                               "caption:Zorvanel",
                               "path:" + decrypted,
                               "message:Success:Created the decrypted file \"" + decrypted + "\"!",
                           }));
  EXPECT_EQ(ReadBytes(decrypted), content);
}

TEST_F(JobLanguageTest, RefusalsSpeakEnglish) {
  struct Case {
    std::string password;
    std::string confirmation;
    std::string expected;
  };
  const Case cases[] = {
      {"", "", "message:Error:Please enter the password!"},
      {"secret", "other", "message:Error:Sorry, the two passwords differ!"},
  };
  // Events are cleared for each refusal, so each case must yield exactly one message and no
  // dialog, caption or path change.
  for (const Case& refusal : cases) {
    window.events.clear();
    window.passwordBox = refusal.password;
    window.confirmationBox = refusal.confirmation;
    EncryptJob(window, files, NativeConventions());
    EXPECT_EQ(window.events, std::vector<std::string>{refusal.expected});
  }

  window.events.clear();
  window.passwordBox = "secret";
  DecryptJob(window, files, NativeConventions());  // the plain source is no encrypted file
  EXPECT_EQ(window.events, std::vector<std::string>{"message:Error:The file is not an encrypted file!"});
}

// The code page 936 column of the Windows program holds the English words too.
TEST_F(JobLanguageTest, WindowsConventionsSpeakEnglishToo) {
  window.passwordBox = "";
  // kWindowsPaths is passed in place of NativeConventions(), so the English text must come from
  // those conventions as well.
  EncryptJob(window, files, kWindowsPaths);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text, "Please enter the password!");
  EXPECT_EQ(window.messages[0].title, "Error");
}

TEST_F(JobLanguageTest, ALanguagePickedDuringTheJobWaitsForTheNextJob) {
  // The language is switched to Chinese only while the save dialog is open, which is the middle of
  // the job.
  window.whileSaveDialogOpen = [this] { window.language = Language::Chinese; };
  window.saveDialogAnswers = {folder.File("out.enc")};
  EncryptJob(window, files, NativeConventions());
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].title, "Success");
  EXPECT_EQ(window.captions, (std::vector<std::string>{"Encrypting", "Zorvanel"}));

  window.passwordBox = "";
  // The empty password makes the next job refuse at once. Messages accumulate, so its Chinese text
  // is the second message.
  EncryptJob(window, files, NativeConventions());
  ASSERT_EQ(window.messages.size(), 2u);
  EXPECT_EQ(window.messages[1].text, "请输入密码！");
}

TEST_F(JobLanguageTest, ManyFilesSpeakEnglish) {
  const std::string second = folder.File("notes.txt");
  WriteBytes(second, content);
  const TempFolder target;
  // Two real files and one missing path: the run reports two done and one failed, naming only the
  // missing path.
  window.pathBox = PathBoxText({source, second, folder.File("missing.txt")});
  window.folderDialogAnswers = {target.path().string()};
  EncryptFilesJob(window, files, folders, NativeConventions());

  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].title, "Error");
  EXPECT_EQ(window.messages[0].text, "2 done, 1 failed\r\n\r\n" + folder.File("missing.txt") +
                                         ": The file does not exist!");
  EXPECT_EQ(window.folderDialogTitles, std::vector<std::string>{"Choose a folder to save in"});
  EXPECT_EQ(window.captions, (std::vector<std::string>{"Encrypting", "Zorvanel"}));
  // The outputs keep the Chinese prefix although the job ran in English, and nothing is written
  // for the missing file.
  EXPECT_EQ(target.Names(), (std::vector<std::string>{"已加密_notes.txt", "已加密_report.txt"}));
}

}  // namespace
}  // namespace zorvanel
