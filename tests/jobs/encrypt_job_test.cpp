/*
 * Tests EncryptJob against real files in a temporary folder. FakeJobWindow supplies the password,
 * confirmation and path boxes and the save dialog answers, and records events in order. Results
 * are checked by decrypting the target into a second folder, so the first folder's listing shows
 * only what the job wrote. Bad input is refused before the dialog and writes nothing, and a bad
 * target is refused after it. Failures during the work restore the caption before the message and
 * remove the partial file.
 */
#include "jobs/encrypt_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "container/file_size_limit.h"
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

class EncryptJobTest : public ::testing::Test {
 protected:
  EncryptJobTest() {
    WriteBytes(source, content);
    window.pathBox = source;
    window.passwordBox = "secret";
    window.confirmationBox = "secret";
  }

  void Run(const PathConventions& conventions = NativeConventions()) { EncryptJob(window, files, conventions); }

  // Returns an empty vector when decryption does not write, which never equals the 9000-byte
  // content. So a wrong password or a broken file fails the comparison.
  std::vector<std::uint8_t> Decrypted(const std::string& encrypted, std::string_view password) {
    const std::string out = scratch.File("check.out");
    if (DecryptFileTo(files, encrypted, out, password, nullptr) != DecryptOutcome::Written) return {};
    return ReadBytes(out);
  }

  Files& files = SystemFiles();
  TempFolder folder;
  TempFolder scratch;  // outside the folder whose listing the tests compare
  const std::string source = folder.File("report.txt");
  const std::string target = folder.File("report.enc");
  const std::vector<std::uint8_t> content = PatternBytes(9000, 77);
  FakeJobWindow window;
};

// Encrypting has no verify step, so the dialog comes first. The target is the 72-byte header plus
// the content.
TEST_F(EncryptJobTest, WritesTheEncryptedFileAndReportsIt) {
  window.saveDialogAnswers = {target};
  Run();
  EXPECT_EQ(window.events, (std::vector<std::string>{
                               "dialog:已加密_report.txt",
                               "caption:正在加密",
                               "caption:Zorvanel",
                               "path:" + target,
                               "message:成功:创建加密文件“" + target + "”成功！",
                           }));
  EXPECT_EQ(window.messages.at(0).icon, MessageIcon::Information);
  EXPECT_EQ(ReadBytes(target).size(), 72 + content.size());
  EXPECT_EQ(Decrypted(target, "secret"), content);
}

// A save dialog may reach a folder whose name holds a line feed; in the path
// box such a target would read back as two paths, the second any path at all,
// so the box keeps what it held. The file itself is written as chosen.
TEST_F(EncryptJobTest, ATargetWhoseNameHoldsALineBreakStaysOutOfThePathBox) {
  if (NativeConventions().separator == '\\') GTEST_SKIP() << "no Windows name holds a line break";
  const std::string pathBoxBefore = window.pathBox;
  std::filesystem::create_directory(folder.File("evil\n"));
  const std::string inEvil = folder.File("evil\n") + "/out.bin";
  window.saveDialogAnswers = {inEvil};
  Run();
  EXPECT_EQ(window.pathBox, pathBoxBefore);
  EXPECT_EQ(Decrypted(inEvil, "secret"), content);
}

// The suggested name prefixes the source's name, and the dialog title is left empty.
TEST_F(EncryptJobTest, PreparesItsOwnSaveDialogFromTheSource) {
  window.saveDialogAnswers = {target};
  Run();
  ASSERT_EQ(window.dialogsShown.size(), 1u);
  const FileDialogSettings& dialog = window.dialogsShown[0];
  EXPECT_EQ(dialog.filter, "*.txt|*.txt");
  EXPECT_EQ(dialog.defaultExtension, "*.txt");
  EXPECT_EQ(dialog.initialFolder, folder.path().string());
  EXPECT_EQ(dialog.fileName, "已加密_report.txt");
  EXPECT_EQ(dialog.title, "");
}

// The target must decrypt with the raw code page 936 bytes of the typed password, not with its
// UTF-8 bytes.
TEST_F(EncryptJobTest, ChineseTypedPasswordKeysWithItsCodePage936Bytes) {
  window.passwordBox = "密码";
  window.confirmationBox = "密码";
  window.saveDialogAnswers = {target};
  Run();
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].title, "成功");
  EXPECT_EQ(Decrypted(target, "\xc3\xdc\xc2\xeb"), content);
}

struct Refusal {
  const char* name;
  const char* password;
  const char* confirmation;
  const char* pathInFolder;  // nullptr: the path box keeps its initial text
  const char* message;
};

// Rows are paired to show the order of the checks: an empty password is reported before a mismatch
// or missing file, and a mismatch before a missing file. The comparison is exact, so a trailing
// space counts. The placeholder text, a folder and a wildcard pattern all count as a missing file.
const Refusal kRefusals[] = {
    {"EmptyPassword", "", "secret", "report.txt", "请输入密码！"},
    {"EmptyPasswordComesBeforeMismatchAndMissingFile", "", "x", "nothing.txt", "请输入密码！"},
    {"ConfirmationWithTrailingSpace", "secret", "secret ", "report.txt", "对不起，两次密码不一致！"},
    {"MismatchComesBeforeMissingFile", "secret", "Secret", "nothing.txt", "对不起，两次密码不一致！"},
    {"InitialPathBoxText", "secret", "secret", nullptr, "指定文件不存在！"},
    {"MissingFile", "secret", "secret", "nothing.txt", "指定文件不存在！"},
    {"Folder", "secret", "secret", "sub", "指定文件不存在！"},
    {"WildcardPattern", "secret", "secret", "*.txt", "指定文件不存在！"},
    {"PasswordWithoutCodePage936Form", "\xf0\x9f\x94\x91", "\xf0\x9f\x94\x91", "report.txt",
     "密码含有无法使用的字符！"},
    {"TooLarge", "secret", "secret", "huge", "文件太大，不能超过2GB！"},
};

class EncryptJobRefusalTest : public EncryptJobTest, public ::testing::WithParamInterface<Refusal> {};

// huge is made sparse at 2^31 bytes, so it is large without using disk space and must be refused
// for its size. Each refusal is the only event, and the path box keeps its text.
TEST_P(EncryptJobRefusalTest, ShowsTheErrorBeforeTheDialogAndWritesNothing) {
  const Refusal& refusal = GetParam();
  std::filesystem::create_directory(folder.File("sub"));
  WriteBytes(folder.File("huge"), {});
  std::filesystem::resize_file(folder.File("huge"), std::uintmax_t{1} << 31);  // sparse
  const auto before = folder.Names();
  window.passwordBox = refusal.password;
  window.confirmationBox = refusal.confirmation;
  window.pathBox = refusal.pathInFolder ? folder.File(refusal.pathInFolder) : "可直接拖拽文件到这里";
  const std::string pathBox = window.pathBox;
  window.saveDialogAnswers = {target};

  Run();

  EXPECT_EQ(window.events, std::vector<std::string>{std::string("message:错误:") + refusal.message});
  EXPECT_EQ(window.messages.at(0).icon, MessageIcon::Error);
  EXPECT_EQ(folder.Names(), before);
  EXPECT_EQ(window.pathBox, pathBox);
}

INSTANTIATE_TEST_SUITE_P(Inputs, EncryptJobRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& row) { return std::string(row.param.name); });

// The fake counts a single password read before the refusal.
TEST_F(EncryptJobTest, EmptyPasswordIsRefusedWithoutLookingAtTheConfirmation) {
  window.passwordBox = "";
  Run();
  EXPECT_EQ(window.passwordReads, 1);
  EXPECT_EQ(window.messages.at(0).text, "请输入密码！");
}

// Cancelling shows no caption and no message, and the caption stays as it was.
TEST_F(EncryptJobTest, CancellingTheDialogChangesNothing) {
  const auto before = folder.Names();
  window.saveDialogAnswers = {std::nullopt};
  Run();
  EXPECT_EQ(window.events, std::vector<std::string>{"dialog:已加密_report.txt"});
  EXPECT_EQ(window.caption, "Zorvanel");
  EXPECT_EQ(window.pathBox, source);
  EXPECT_EQ(folder.Names(), before);
}

// The source's own path is refused as the target after the dialog and before any caption, and the
// source keeps its content.
TEST_F(EncryptJobTest, TargetThatIsTheSourceIsRefusedAndTheSourceKept) {
  window.saveDialogAnswers = {source};
  Run();
  EXPECT_EQ(window.events,
            (std::vector<std::string>{"dialog:已加密_report.txt", "message:错误:目标文件不能是源文件！"}));
  EXPECT_EQ(ReadBytes(source), content);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"report.txt"});
}

TEST_F(EncryptJobTest, SourceNamedWithThePrefixCannotBeEncryptedOntoItself) {
  // Its suggested name is its own name: accepting it must not destroy it.
  const std::string prefixed = folder.File("已加密_a.txt");
  WriteBytes(prefixed, content);
  window.pathBox = prefixed;
  window.saveDialogAnswers = {prefixed};
  Run();
  EXPECT_EQ(window.dialogsShown.at(0).fileName, "已加密_a.txt");
  EXPECT_EQ(window.messages.at(0).text, "目标文件不能是源文件！");
  EXPECT_EQ(ReadBytes(prefixed), content);
}

// A target whose folder is missing fails when it is created, before the work caption is set.
TEST_F(EncryptJobTest, TargetThatCannotBeCreatedIsReportedWithoutCaptionChange) {
  window.saveDialogAnswers = {folder.File("no/such/folder/out.enc")};
  Run();
  EXPECT_EQ(window.events,
            (std::vector<std::string>{"dialog:已加密_report.txt", "message:错误:创建加密文件失败！"}));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"report.txt"});
}

// The limit lasts only for the block, so the checks below run without it. With 9072 bytes to write
// and 4000 allowed, the write fails inside the content and the partial target is removed.
TEST_F(EncryptJobTest, FailedWriteIsReportedAfterTheCaptionIsBackAndLeavesNothing) {
  window.saveDialogAnswers = {folder.File("out.enc")};
  {
    testing::ScopedFileSizeLimit limit(4000);  // a disk that fills up inside the content
    Run();
  }
  EXPECT_EQ(window.events, (std::vector<std::string>{"dialog:已加密_report.txt", "caption:正在加密",
                                                     "caption:Zorvanel", "message:错误:写入加密文件失败！"}));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"report.txt"});
  EXPECT_EQ(window.pathBox, source);
}

// A folder and /dev/null are both refused after the dialog and before any caption, leaving the
// listing and the path box as they were.
TEST_F(EncryptJobTest, TargetThatIsNoRegularFileIsRefusedBeforeTheWork) {
  std::filesystem::create_directory(folder.File("occupied"));
  WriteBytes(folder.File("occupied/keep"), {1});
  for (const std::string& refused : {folder.File("occupied"), std::string("/dev/null")}) {
    SCOPED_TRACE(refused);
    window.events.clear();
    window.saveDialogAnswers = {refused};
    Run();
    EXPECT_EQ(window.events, (std::vector<std::string>{"dialog:已加密_report.txt", "message:错误:目标不是普通文件！"}));
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"occupied", "report.txt"}));
  EXPECT_EQ(window.pathBox, source);
}

// The hook writes the file when the work caption is set, after the dialog. So the job must create
// its target only if the target is absent.
TEST_F(EncryptJobTest, FileAppearingAfterTheDialogIsNotReplaced) {
  // The dialog asked nothing about a file that was not there; one that
  // appears before the output is named stays as it is.
  const std::string appearing = folder.File("out.enc");
  window.saveDialogAnswers = {appearing};
  window.whenCaptionSet = [&](const std::string& caption) {
    if (caption == "正在加密") WriteBytes(appearing, {7, 7});
  };
  Run();
  EXPECT_EQ(window.messages.at(0).text, "目标文件已经存在！");
  EXPECT_EQ(ReadBytes(appearing), (std::vector<std::uint8_t>{7, 7}));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"out.enc", "report.txt"}));
}

// The boxes were read before the dialog, so the target is still keyed with the original password.
TEST_F(EncryptJobTest, EditsMadeWhileTheDialogIsOpenAreNotUsed) {
  const std::string other = folder.File("other.txt");
  WriteBytes(other, {1, 2, 3});
  window.saveDialogAnswers = {target};
  window.whileSaveDialogOpen = [&] {
    window.passwordBox = "";  // an emptied box must never give an unenciphered file
    window.confirmationBox = "changed";
    window.pathBox = other;
  };
  Run();
  EXPECT_EQ(window.messages.at(0).title, "成功");
  EXPECT_EQ(Decrypted(target, "secret"), content);
}

// Skipped where the source stays readable despite having no permissions, such as for a privileged
// user.
TEST_F(EncryptJobTest, UnreadableSourceIsRefusedBeforeTheDialog) {
  std::filesystem::permissions(source, std::filesystem::perms::none);
  if (std::ifstream(source).is_open()) GTEST_SKIP() << "permissions do not bind this user";
  window.saveDialogAnswers = {target};
  Run();
  EXPECT_EQ(window.events, std::vector<std::string>{"message:错误:读取源文件失败！"});
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"report.txt"});
}

// An empty source gives only the 72-byte header, and the work caption is still set and restored.
TEST_F(EncryptJobTest, EmptySourceGivesA72ByteFile) {
  WriteBytes(source, {});
  window.saveDialogAnswers = {target};
  Run();
  EXPECT_EQ(ReadBytes(target).size(), 72u);
  EXPECT_EQ(window.captions, (std::vector<std::string>{"正在加密", "Zorvanel"}));
}

// The Windows program speaks UTF-8 inside, like the Linux one, and keys a
// Chinese password with its code page 936 bytes.
TEST_F(EncryptJobTest, WindowsConventionsSpeakUtf8AndKeyWithCodePage936) {
  // The messages and the caption list are checked under Windows conventions, and the target
  // decrypts with the code page 936 bytes of the Chinese password.
  window.passwordBox = "";
  Run(kWindowsPaths);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text, "请输入密码！");
  EXPECT_EQ(window.messages[0].title, "错误");

  window.passwordBox = "密码";
  window.confirmationBox = "密码";
  window.saveDialogAnswers = {target};
  Run(kWindowsPaths);
  ASSERT_EQ(window.messages.size(), 2u);
  EXPECT_EQ(window.messages[1].text, "创建加密文件“" + target + "”成功！");
  EXPECT_EQ(window.messages[1].title, "成功");
  EXPECT_EQ(window.captions, (std::vector<std::string>{"正在加密", "Zorvanel"}));
  EXPECT_EQ(Decrypted(target, "\xC3\xDC\xC2\xEB"), content);
}

}  // namespace
}  // namespace zorvanel
