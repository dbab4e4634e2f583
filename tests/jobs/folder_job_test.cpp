// One folder in the path box runs as a batch, through the fake window on real
// files: the folder dialog starts in the folder's parent, the folder's files
// land under its name in the folder chosen, and decrypting a folder leaves the
// files that were never encrypted alone. A path that is neither file nor
// folder is told so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/file_encryption.h"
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

enum class Button { Encrypt, Decrypt };

void Press(Button button, FakeJobWindow& window) {
  if (button == Button::Encrypt) {
    EncryptFilesJob(window, SystemFiles(), SystemFolders(), NativeConventions());
  } else {
    DecryptFilesJob(window, SystemFiles(), SystemFolders(), NativeConventions());
  }
}

class FolderJobTest : public ::testing::Test {
 protected:
  FolderJobTest() {
    std::filesystem::create_directories(folder.path() / "docs" / "sub");
    WriteBytes(folder.File("docs/a.txt"), PatternBytes(5000, 1));
    WriteBytes(folder.File("docs/sub/b.bin"), PatternBytes(70000, 2));
    window.passwordBox = "secret";
    window.confirmationBox = "secret";
  }

  TempFolder folder;
  const std::string docs = folder.File("docs");
  FakeJobWindow window;
};

// What the path box holds decides how the press runs; the folder dialog, when
// there is one, starts in the folder that holds the path.
TEST_F(FolderJobTest, WhatThePathBoxNamesDecidesTheRun) {
  ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);
  struct Case {
    const char* what;
    Button button;
    std::string box;
    std::string password;
    std::optional<std::string> folderDialogStart;  // nothing: no folder dialog
    std::vector<std::string> messages;             // title: text
  };
  const std::string root = folder.path().string();
  const std::string neither = "错误:指定的路径既不是文件也不是文件夹！";
  for (const Case& c : {
           Case{"a folder to encrypt", Button::Encrypt, docs, "secret", root, {}},
           Case{"a folder to decrypt", Button::Decrypt, docs, "secret", root, {}},
           Case{"a folder spelt with a separator at its end", Button::Encrypt, docs + "/", "secret", root, {}},
           Case{"a folder, the passwords checked first", Button::Encrypt, docs, "", std::nullopt,
                {"错误:请输入密码！"}},
           Case{"a pipe to encrypt", Button::Encrypt, folder.File("pipe"), "secret", std::nullopt, {neither}},
           Case{"a pipe to decrypt", Button::Decrypt, folder.File("pipe"), "secret", std::nullopt, {neither}},
           Case{"a device to encrypt", Button::Encrypt, "/dev/null", "secret", std::nullopt, {neither}},
           Case{"a pipe, the passwords checked first", Button::Decrypt, folder.File("pipe"), "", std::nullopt,
                {"错误:请输入密码！"}},
           Case{"a missing path to encrypt", Button::Encrypt, folder.File("missing"), "secret", std::nullopt,
                {"错误:指定文件不存在！"}},
           Case{"a missing path to decrypt", Button::Decrypt, folder.File("missing"), "secret", std::nullopt,
                {"错误:打开指定加密文件失败！"}},
       }) {
    SCOPED_TRACE(c.what);
    window = FakeJobWindow();
    window.pathBox = c.box;
    window.passwordBox = c.password;
    window.confirmationBox = c.password;
    const std::vector<std::string> before = folder.Names();
    Press(c.button, window);  // no answer from the folder dialog: cancelled
    std::vector<std::string> dialogs;
    std::vector<std::string> messages;
    for (const std::string& event : window.events) {
      if (event.starts_with("folderDialog:")) dialogs.push_back(event.substr(13));
      if (event.starts_with("message:")) messages.push_back(event.substr(8));
    }
    EXPECT_EQ(dialogs, c.folderDialogStart ? std::vector<std::string>{*c.folderDialogStart}
                                           : std::vector<std::string>{});
    EXPECT_EQ(messages, c.messages);
    EXPECT_TRUE(window.dialogsShown.empty()) << "no save dialog";
    EXPECT_EQ(folder.Names(), before);
  }
}

// Encrypted into the folder dialog's first offer, the parent, each output
// lands beside its source; decrypted from there into a new folder, the
// folder's plain files are listed as left alone, not as failures.
TEST_F(FolderJobTest, AFolderRoundTripsAndItsPlainFilesAreLeftAlone) {
  window.pathBox = docs;
  window.folderDialogAnswers = {folder.path().string()};
  Press(Button::Encrypt, window);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].title, "成功");
  EXPECT_EQ(window.messages[0].text, "完成 2 个，失败 0 个");
  const std::string encryptedA = folder.File("docs/已加密_a.txt");
  const std::string encryptedB = folder.File("docs/sub/已加密_b.bin");
  EXPECT_EQ(window.pathBox, PathBoxText({encryptedA, encryptedB}));

  window = FakeJobWindow();
  window.pathBox = docs;
  window.passwordBox = "secret";
  window.folderDialogAnswers = {folder.File("opened")};  // made by the run
  Press(Button::Decrypt, window);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].title, "成功");
  EXPECT_EQ(window.messages[0].icon, MessageIcon::Information);
  EXPECT_EQ(window.messages[0].text, "完成 2 个，失败 0 个\r\n\r\n不是加密文件，保持原样：\r\n" + folder.File("docs/a.txt") +
                                         "\r\n" + folder.File("docs/sub/b.bin"));
  EXPECT_EQ(ReadBytes(folder.File("opened/docs/已解密_a.txt")), ReadBytes(folder.File("docs/a.txt")));
  EXPECT_EQ(ReadBytes(folder.File("opened/docs/sub/已解密_b.bin")), ReadBytes(folder.File("docs/sub/b.bin")));
}

// Only a folder's own files are left alone: a plain file named by itself among
// several is a failure, as is an encrypted file of the folder that does not
// open with the password.
TEST_F(FolderJobTest, FailuresBesideTheFilesLeftAloneAreStillFailures) {
  ASSERT_EQ(EncryptFileTo(SystemFiles(), folder.File("docs/a.txt"), folder.File("docs/已加密_a.txt"), "secret",
                          nullptr),
            EncryptOutcome::Written);
  ASSERT_EQ(EncryptFileTo(SystemFiles(), folder.File("docs/a.txt"), folder.File("docs/已加密_other.txt"), "other",
                          nullptr),
            EncryptOutcome::Written);
  const std::string plain = folder.File("plain.txt");
  WriteBytes(plain, PatternBytes(10, 3));
  window.pathBox = PathBoxText({docs, plain});
  window.folderDialogAnswers = {folder.File("opened")};
  Press(Button::Decrypt, window);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].title, "错误");
  EXPECT_EQ(window.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(window.messages[0].text, "完成 1 个，失败 2 个\r\n\r\n不是加密文件，保持原样：\r\n" +
                                         folder.File("docs/a.txt") + "\r\n" + folder.File("docs/sub/b.bin") + "\r\n" +
                                         folder.File("docs/已加密_other.txt") + ": 不正确的密码！\r\n" + plain +
                                         ": 指定文件不是加密文件！");
  EXPECT_EQ(ReadBytes(folder.File("opened/docs/已解密_a.txt")), ReadBytes(folder.File("docs/a.txt")));
}

}  // namespace
}  // namespace zorvanel
