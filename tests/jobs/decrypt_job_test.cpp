/*
 * Tests DecryptJob and DecryptJobWithKeptLimit against real files in a temporary folder.
 * FakeJobWindow supplies the boxes and the save dialog answers, and records captions, dialogs,
 * path box updates and messages as one ordered event list. The fixture encrypts a patterned
 * content under a fixed password and deletes the plain file, so listings compare against the
 * encrypted file alone. Cases cover success, dialog settings, each refused input, cancelling,
 * failed and refused targets, passwords keyed in an older code page, and the kept-content limit
 * that decides whether content is held in memory or read a second time.
 */
#include "jobs/decrypt_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/file_encryption.h"
#include "support/fake_job_window.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::FakeJobWindow;
using testing::PatternBytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

class DecryptJobTest : public ::testing::Test {
 protected:
  // Fails the test if encrypting cannot write. Removing the plain file afterwards leaves the
  // encrypted file as the only name in the folder, and every Names() comparison below relies on
  // that.
  DecryptJobTest() {
    WriteBytes(plain, content);
    EXPECT_EQ(EncryptFileTo(files, plain, encrypted, "secret", nullptr), EncryptOutcome::Written);
    std::filesystem::remove(plain);
    window.pathBox = encrypted;
    window.passwordBox = "secret";
  }

  void Run(const PathConventions& conventions = NativeConventions()) { DecryptJob(window, files, conventions); }
  void RunSpelling(const PasswordSpelling& spelling) {
    DecryptJobWithKeptLimit(window, files, NativeConventions(), kKeptContentLimit, spelling);
  }

  Files& files = SystemFiles();
  TempFolder folder;
  // These paths are built from folder, which is declared and therefore constructed before them.
  const std::string plain = folder.File("report.txt");
  const std::string encrypted = folder.File("已加密_report.txt");
  const std::string target = folder.File("已解密_report.txt");
  const std::vector<std::uint8_t> content = PatternBytes(12345, 8);
  FakeJobWindow window;
};

// The verify caption comes before the dialog and the work caption after it. The caption is
// restored before the path box is updated and the success message is shown.
TEST_F(DecryptJobTest, WritesTheContentAndReportsIt) {
  window.saveDialogAnswers = {target};
  Run();
  EXPECT_EQ(window.events, (std::vector<std::string>{
                               "caption:正在校验数据",
                               "dialog:已解密_report.txt",
                               "caption:正在解密",
                               "caption:Zorvanel",
                               "path:" + target,
                               "message:成功:创建解密文件“" + target + "”成功！",
                           }));
  EXPECT_EQ(window.messages.at(0).icon, MessageIcon::Information);
  EXPECT_EQ(ReadBytes(target), content);
}

// A save dialog may reach a folder whose name holds a line feed; in the path
// box such a target would read back as two paths, the second any path at all,
// so the box keeps what it held. The file itself is written as chosen.
TEST_F(DecryptJobTest, ATargetWhoseNameHoldsALineBreakStaysOutOfThePathBox) {
  if (NativeConventions().separator == '\\') GTEST_SKIP() << "no Windows name holds a line break";
  const std::string pathBoxBefore = window.pathBox;
  std::filesystem::create_directory(folder.File("evil\n"));
  const std::string inEvil = folder.File("evil\n") + "/out.bin";
  window.saveDialogAnswers = {inEvil};
  Run();
  EXPECT_EQ(window.pathBox, pathBoxBefore);
  EXPECT_EQ(ReadBytes(inEvil), content);
}

// The dialog is cancelled here. Its settings come from the encrypted file: filter and default
// extension from its .txt extension, the folder from its parent, and the name with the
// encrypted-file prefix swapped for the decrypted one.
TEST_F(DecryptJobTest, PreparesItsOwnSaveDialogFromTheEncryptedFile) {
  window.saveDialogAnswers = {std::nullopt};
  Run();
  ASSERT_EQ(window.dialogsShown.size(), 1u);
  const FileDialogSettings& dialog = window.dialogsShown[0];
  EXPECT_EQ(dialog.filter, "*.txt|*.txt");
  EXPECT_EQ(dialog.defaultExtension, "*.txt");
  EXPECT_EQ(dialog.initialFolder, folder.path().string());
  EXPECT_EQ(dialog.fileName, "已解密_report.txt");
}

// Decrypting reads only the password box, so a confirmation that differs changes nothing.
TEST_F(DecryptJobTest, ConfirmationBoxPlaysNoPart) {
  window.confirmationBox = "something else entirely";
  window.saveDialogAnswers = {target};
  Run();
  EXPECT_EQ(ReadBytes(target), content);
}

struct Failure {
  const char* name;
  const char* password;
  const char* pathInFolder;
  std::vector<std::string> events;
};

// Each row expects a single message and nothing written, except Tampered. There, verification
// starts under its caption and the caption is restored after the message. A wrong password is
// caught before verification, as its row shows no caption, and a password differing only in case
// counts as wrong.
const Failure kFailures[] = {
    {"EmptyPassword", "", "已加密_report.txt", {"message:错误:请输入密码！"}},
    {"MissingFile", "secret", "nothing.enc", {"message:错误:打开指定加密文件失败！"}},
    {"Folder", "secret", "sub", {"message:错误:打开指定加密文件失败！"}},
    {"PlainFile", "secret", "plain.txt", {"message:错误:指定文件不是加密文件！"}},
    {"ShortFile", "secret", "short", {"message:错误:指定文件不是加密文件！"}},
    {"WrongPassword", "Secret", "已加密_report.txt", {"message:错误:不正确的密码！"}},
    {"PasswordWithoutCodePage936Form", "\xf0\x9f\x94\x91", "已加密_report.txt",
     {"message:错误:密码含有无法使用的字符！"}},
    {"Tampered", "secret", "tampered.enc",
     {"caption:正在校验数据", "message:错误:文件已经被非法篡改！", "caption:Zorvanel"}},
};

class DecryptJobFailureTest : public DecryptJobTest, public ::testing::WithParamInterface<Failure> {};

// Builds every file the rows point at: an empty folder, a 500-byte plain file, a 3-byte file too
// short for a header, and a copy of the encrypted file with one bit changed at offset 5000. That
// offset lies inside the 12345-byte content after the 72-byte header.
TEST_P(DecryptJobFailureTest, ShowsItsMessageAndWritesNothing) {
  const Failure& failure = GetParam();
  std::filesystem::create_directory(folder.File("sub"));
  WriteBytes(folder.File("plain.txt"), PatternBytes(500, 1));
  WriteBytes(folder.File("short"), {0x31, 0x43, 0x32});
  auto tampered = ReadBytes(encrypted);
  tampered[5000] ^= 0x04;
  WriteBytes(folder.File("tampered.enc"), tampered);
  // The listing taken after setup must survive the run unchanged, so no row may leave even a
  // partial target.
  const auto before = folder.Names();
  window.passwordBox = failure.password;
  window.pathBox = folder.File(failure.pathInFolder);
  window.saveDialogAnswers = {target};

  Run();

  EXPECT_EQ(window.events, failure.events);
  EXPECT_EQ(window.messages.at(0).icon, MessageIcon::Error);
  EXPECT_EQ(folder.Names(), before);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DecryptJobFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& row) { return std::string(row.param.name); });

// Cancelling ends after the verify caption and the dialog. The caption is restored, no message is
// shown and the path box is unchanged.
TEST_F(DecryptJobTest, CancellingTheDialogPutsTheCaptionBackAndWritesNothing) {
  const auto before = folder.Names();
  window.saveDialogAnswers = {std::nullopt};
  Run();
  EXPECT_EQ(window.events, (std::vector<std::string>{"caption:正在校验数据", "dialog:已解密_report.txt",
                                                     "caption:Zorvanel"}));
  EXPECT_EQ(window.pathBox, encrypted);
  EXPECT_EQ(folder.Names(), before);
}

// Choosing the encrypted file itself as the target replaces it in place, leaving its name the only
// one in the folder.
TEST_F(DecryptJobTest, DecryptingIntoTheEncryptedFileItselfReplacesIt) {
  window.saveDialogAnswers = {encrypted};
  Run();
  EXPECT_EQ(window.messages.at(0).title, "成功");
  EXPECT_EQ(ReadBytes(encrypted), content);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"已加密_report.txt"});
}

TEST_F(DecryptJobTest, EmptyContentGivesAnEmptyFileAndSuccess) {
  WriteBytes(plain, {});
  ASSERT_EQ(EncryptFileTo(files, plain, encrypted, "secret", nullptr), EncryptOutcome::Written);
  window.saveDialogAnswers = {target};
  Run();
  EXPECT_EQ(window.messages.at(0).text, "创建解密文件“" + target + "”成功！");
  EXPECT_TRUE(std::filesystem::is_regular_file(target));
  EXPECT_TRUE(ReadBytes(target).empty());
}

// Unlike a tampered file, a write failure restores the caption before the error message, and the
// unwritable target leaves no partial file.
TEST_F(DecryptJobTest, FailedWriteIsReportedAfterTheCaptionIsBackAndLeavesNothing) {
  window.saveDialogAnswers = {folder.File("no/such/folder/out.txt")};
  Run();
  EXPECT_EQ(window.events, (std::vector<std::string>{"caption:正在校验数据", "dialog:已解密_report.txt",
                                                     "caption:正在解密", "caption:Zorvanel",
                                                     "message:错误:写入解密文件失败！"}));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"已加密_report.txt"});
  EXPECT_EQ(window.pathBox, encrypted);
}

// The password and path were read before the dialog opened, so clearing them while it is open does
// not stop the job.
TEST_F(DecryptJobTest, EditsMadeWhileTheDialogIsOpenAreNotUsed) {
  window.saveDialogAnswers = {target};
  window.whileSaveDialogOpen = [&] {
    window.passwordBox = "";
    window.pathBox = folder.File("elsewhere.enc");
  };
  Run();
  EXPECT_EQ(window.messages.at(0).title, "成功");
  EXPECT_EQ(ReadBytes(target), content);
}

// A wrong password is found before any dialog or caption, so no target path is ever touched.
TEST_F(DecryptJobTest, WrongPasswordWritesNothing) {
  window.passwordBox = "secret ";
  window.saveDialogAnswers = {target};
  Run();
  EXPECT_TRUE(window.dialogsShown.empty());
  EXPECT_TRUE(window.captions.empty());
  EXPECT_FALSE(std::filesystem::exists(target));
}

// As an older Windows build on an English system keyed a typed password: the
// code page 1252 bytes of é.
std::optional<std::string> Cp1252Spelling(std::string_view typed) {
  // Only café is respelled. Every other password passes through unchanged, so it keys the same
  // under both spellings.
  return typed == "café" ? std::string("caf\xE9") : std::string(typed);
}

// A file such a build made opens from the password box, on the second try;
// one that today's spelling opens needs no second try, and a wrong password
// stays wrong.
TEST_F(DecryptJobTest, AFileAnOlderBuildKeyedInItsAnsiCodePageOpens) {
  // The spellings are tried in the order listed, and the file keyed with the code page 1252 bytes
  // opens through the second. cafe matches neither spelling and gives the wrong-password message.
  const PasswordSpelling olderWindows{&Utf8ToCp936, &Cp1252Spelling};
  WriteBytes(plain, content);
  ASSERT_EQ(EncryptFileTo(files, plain, encrypted, "caf\xE9", nullptr), EncryptOutcome::Written);
  window.passwordBox = "café";
  window.saveDialogAnswers = {target};
  RunSpelling(olderWindows);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text, "创建解密文件“" + target + "”成功！");
  EXPECT_EQ(ReadBytes(target), content);

  window.pathBox = encrypted;
  window.passwordBox = "cafe";
  RunSpelling(olderWindows);
  ASSERT_EQ(window.messages.size(), 2u);
  EXPECT_EQ(window.messages[1].text, "不正确的密码！");
}

TEST_F(DecryptJobTest, WindowsConventionsSpeakUtf8) {
  window.passwordBox = "Secret";
  Run(kWindowsPaths);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text, "不正确的密码！");
  EXPECT_EQ(window.messages[0].title, "错误");
}

// Content beyond the kept limit is verified while it streams past and read
// again, verified again, into the target after the dialog; content within it
// is read once. A file changed while the dialog is open tells the two apart.
struct KeptLimitCase {
  const char* name;
  std::int64_t limitBelowContent;  // limit = content size - this
  // Whether the second run must detect the change made while the dialog is open.
  bool changeNoticed;
};

const KeptLimitCase kKeptLimitCases[] = {
    {"ContentAtTheLimitIsReadOnce", 0, false},
    {"ContentOneByteOverTheLimitIsReadAgain", 1, true},
};

class DecryptJobKeptLimitTest : public DecryptJobTest, public ::testing::WithParamInterface<KeptLimitCase> {};

// With 12345 content bytes, limitBelowContent 0 sets the limit to 12345, so the content is kept in
// memory; 1 sets it to 12344, so the content is streamed again after the dialog. The second run
// flips a middle byte of the encrypted file while the dialog is open. Kept content is written from
// memory and still succeeds, while re-read content fails verification and leaves no target.
TEST_P(DecryptJobKeptLimitTest, DecryptsWhateverTheLimitAndCatchesChangesOnASecondRead) {
  const auto limit = static_cast<std::int64_t>(content.size()) - GetParam().limitBelowContent;
  window.saveDialogAnswers = {target};
  DecryptJobWithKeptLimit(window, files, NativeConventions(), limit);
  EXPECT_EQ(window.captions, (std::vector<std::string>{"正在校验数据", "正在解密", "Zorvanel"}));
  EXPECT_EQ(ReadBytes(target), content);

  auto changed = ReadBytes(encrypted);
  changed[changed.size() / 2] ^= 0x10;
  // A fresh window clears the first run's events, messages and hooks before the second run.
  window = FakeJobWindow();
  window.pathBox = encrypted;
  window.passwordBox = "secret";
  window.saveDialogAnswers = {folder.File("second.out")};
  window.whileSaveDialogOpen = [&] { WriteBytes(encrypted, changed); };
  DecryptJobWithKeptLimit(window, files, NativeConventions(), limit);
  if (GetParam().changeNoticed) {
    EXPECT_EQ(window.messages.at(0).text, "文件已经被非法篡改！");
    EXPECT_EQ(window.caption, "Zorvanel");
    EXPECT_FALSE(std::filesystem::exists(folder.File("second.out")));
  } else {
    EXPECT_EQ(window.messages.at(0).title, "成功");
    EXPECT_EQ(ReadBytes(folder.File("second.out")), content);
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, DecryptJobKeptLimitTest, ::testing::ValuesIn(kKeptLimitCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A limit of 100 forces the second read, and replacing the encrypted file must still work when the
// target is the file being read again.
TEST_F(DecryptJobTest, ContentOverTheLimitCanReplaceTheEncryptedFileItself) {
  window.saveDialogAnswers = {encrypted};
  DecryptJobWithKeptLimit(window, files, NativeConventions(), 100);
  EXPECT_EQ(window.messages.at(0).title, "成功");
  EXPECT_EQ(ReadBytes(encrypted), content);
}

TEST_F(DecryptJobTest, ContentOverTheLimitThatCannotBeWrittenLeavesNothing) {
  window.saveDialogAnswers = {folder.File("no/such/folder/out.txt")};
  DecryptJobWithKeptLimit(window, files, NativeConventions(), 100);
  EXPECT_EQ(window.messages.at(0).text, "写入解密文件失败！");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"已加密_report.txt"});
}

// Content held in memory and content too large to hold, streamed again.
constexpr std::int64_t kKeptLimits[] = {kKeptContentLimit, 100};

// A folder and /dev/null are both refused, whether content is kept or streamed. The folder is left
// empty and the caption is restored each time.
TEST_F(DecryptJobTest, TargetThatIsNoRegularFileIsNeverReplaced) {
  std::filesystem::create_directory(folder.File("occupied"));
  for (const std::int64_t keptLimit : kKeptLimits) {
    for (const std::string& refused : {folder.File("occupied"), std::string("/dev/null")}) {
      SCOPED_TRACE(refused + " kept up to " + std::to_string(keptLimit));
      window.messages.clear();
      window.saveDialogAnswers = {refused};
      DecryptJobWithKeptLimit(window, files, NativeConventions(), keptLimit);
      EXPECT_EQ(window.messages.at(0).text, "目标不是普通文件！");
      EXPECT_EQ(window.caption, "Zorvanel");
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.File("occupied")));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"occupied", "已加密_report.txt"}));
}

// A file written when the work caption is set, after the dialog, is refused as existing and keeps
// its two bytes. Each limit uses its own name, so the second run does not meet the first run's
// file.
TEST_F(DecryptJobTest, FileAppearingAfterTheDialogIsNotReplaced) {
  for (const std::int64_t keptLimit : kKeptLimits) {
    SCOPED_TRACE(keptLimit);
    const std::string appearing = folder.File("out" + std::to_string(keptLimit));
    window.messages.clear();
    window.saveDialogAnswers = {appearing};
    window.whenCaptionSet = [&](const std::string& caption) {
      if (caption == "正在解密") WriteBytes(appearing, {7, 7});
    };
    DecryptJobWithKeptLimit(window, files, NativeConventions(), keptLimit);
    EXPECT_EQ(window.messages.at(0).text, "目标文件已经存在！");
    EXPECT_EQ(ReadBytes(appearing), (std::vector<std::uint8_t>{7, 7}));
  }
  EXPECT_EQ(folder.Names().size(), 3u) << "the two that appeared and the encrypted file, nothing else";
}

}  // namespace
}  // namespace zorvanel
