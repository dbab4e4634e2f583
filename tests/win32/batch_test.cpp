// Several files at once through the real Windows program: a real multi-file
// drop and several command-line arguments, the system's folder dialog, one
// box at the end, and the files on disk.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win32/file_drop.h"
#include "win32/ui_fixture.h"

namespace zorvanel::ui {
namespace {

// The name in code page 936 bytes, which the tests pass to the ANSI functions, so every drop,
// argument and dialog here also carries a non-ASCII path.
const std::string kChineseName = "\xb2\xe2\xca\xd4\xce\xc4\xbc\xfe.txt";  // 测试文件.txt

// "完成 N 个，失败 M 个" in code page 936.
std::string Summary(int done, int failed) {
  // Each count is formatted as a decimal string, so Summary(3, 1) fills {0} with "3" and {1} with
  // "1".
  return Cp936FormatText(Text::Summary, {std::to_string(done), std::to_string(failed)});
}

class BatchTest : public ZorvanelWindowTest {
 protected:
  // docs\sub\c.txt lies two folders down, so dropping "docs" must reach a nested file; every
  // ASSERT here stops the test before Start when a fixture can't be made.
  void SetUp() override {
    ZorvanelWindowTest::SetUp();
    ASSERT_TRUE(WriteWholeFile(folder_.File(kChineseName), SampleContent(300000, 1)));
    ASSERT_TRUE(WriteWholeFile(folder_.File("b.bin"), SampleContent(5000, 2)));
    ASSERT_TRUE(CreateDirectoryA(folder_.File("docs").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(folder_.File("docs\\sub").c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(folder_.File("docs\\sub\\c.txt"), SampleContent(100, 3)));
  }

  // Both boxes get the same password, since differing passwords would end the job with a message
  // instead of a dialog.
  static void EnterPasswords(const ProgramDriver& program, const std::string& password) {
    program.SetText(ControlId::PasswordBox, password);
    program.SetText(ControlId::ConfirmationBox, password);
  }

  // Presses the button and OK in the folder dialog, once it shows the first
  // file's folder selected, as it starts.
  void RunIntoFirstFilesFolder(const ProgramDriver& program, ControlId button) const {
    program.Click(button);
    HWND dialog = program.WaitForFolderDialog();
    ASSERT_NE(dialog, nullptr) << "no folder dialog";
    // Confirming the first file's folder, folder_.path(), lets each output land beside its source,
    // which is why the nested c.txt output is expected in docs\sub.
    program.ConfirmFolderDialog(dialog, folder_.path());
  }

  [[nodiscard]] std::string Encrypted(const std::string& name) const {
    return folder_.File(Cp936(Text::EncryptedPrefix) + name);
  }
};

TEST_F(BatchTest, DroppedFilesAndAFolderRoundTrip) {
  auto program = Start();
  ASSERT_TRUE(program->started());
  const std::vector<std::string> dropped = {folder_.File(kChineseName), folder_.File("b.bin"), folder_.File("docs")};
  DropFiles(program->Control(ControlId::PathBox), dropped);
  // A drop shows one path per line, each ending in CRLF, the last included.
  const std::string droppedText = dropped[0] + "\r\n" + dropped[1] + "\r\n" + dropped[2] + "\r\n";
  ASSERT_TRUE(WaitUntil([&] { return program->Text(ControlId::PathBox) == droppedText; }))
      << program->Text(ControlId::PathBox);

  EnterPasswords(*program, "pw");
  // ASSERT_NO_FATAL_FAILURE is needed because an ASSERT inside the helper only returns from the
  // helper; without it the test would go on after "no folder dialog".
  ASSERT_NO_FATAL_FAILURE(RunIntoFirstFilesFolder(*program, ControlId::EncryptButton));
  // Three done: the two files and the one file inside docs; the folder itself is not counted.
  ExpectMessage(*program, Cp936(Text::SuccessTitle), Summary(3, 0), BoxIcon::Information);
  const std::string nested = folder_.File("docs\\sub\\" + Cp936(Text::EncryptedPrefix) + "c.txt");
  // After success the path box lists the outputs in source order, the nested one included, so the
  // decryption below can run on them as they stand.
  EXPECT_EQ(program->Text(ControlId::PathBox),
            Encrypted(kChineseName) + "\r\n" + Encrypted("b.bin") + "\r\n" + nested + "\r\n");
  EXPECT_EQ(program->Caption(), "Zorvanel");

  // The path box names the encrypted files; the decrypted ones land beside them.
  program->SetText(ControlId::ConfirmationBox, "");
  // The confirmation box has just been emptied; decryption runs on the password box alone.
  ASSERT_NO_FATAL_FAILURE(RunIntoFirstFilesFolder(*program, ControlId::DecryptButton));
  ExpectMessage(*program, Cp936(Text::SuccessTitle), Summary(3, 0), BoxIcon::Information);
  EXPECT_EQ(ReadWholeFile(folder_.File(Cp936(Text::DecryptedPrefix) + kChineseName)),
            ReadWholeFile(folder_.File(kChineseName)));
  EXPECT_EQ(ReadWholeFile(folder_.File(Cp936(Text::DecryptedPrefix) + "b.bin")), ReadWholeFile(folder_.File("b.bin")));
  // The decrypted c.txt is read from the chosen folder itself, not from docs\sub.
  EXPECT_EQ(ReadWholeFile(folder_.File(Cp936(Text::DecryptedPrefix) + "c.txt")),
            ReadWholeFile(folder_.File("docs\\sub\\c.txt")));

  // One output of the run, decrypted the one-file way.
  program->SetText(ControlId::PathBox, Encrypted("b.bin"));
  // With a single path the save dialog appears instead of the folder dialog, and the success box
  // names the file chosen there.
  program->Click(ControlId::DecryptButton);
  HWND save = program->WaitForSaveDialog();
  ASSERT_NE(save, nullptr);
  program->ConfirmSaveDialog(save, "single.bin");
  ExpectMessage(*program, Cp936(Text::SuccessTitle),
                Cp936FormatText(Text::DecryptedSuccess, {folder_.File("single.bin")}),
                BoxIcon::Information);
  EXPECT_EQ(ReadWholeFile(folder_.File("single.bin")), ReadWholeFile(folder_.File("b.bin")));
}

// One folder dropped is a batch too: the folder dialog starts in its parent,
// and OK there puts each output beside its source. Decrypting the folder then
// leaves its plain files alone and lists them as such, not as failures.
TEST_F(BatchTest, ADroppedFolderEncryptsAndDecryptsAsABatch) {
  // A second file inside docs gives the dropped folder two files in all, hence Summary(2, 0).
  ASSERT_TRUE(WriteWholeFile(folder_.File("docs\\" + kChineseName), SampleContent(200000, 4)));
  auto program = Start();
  ASSERT_TRUE(program->started());
  const std::string docs = folder_.File("docs");
  DropFiles(program->Control(ControlId::PathBox), {docs});
  // A single drop shows as the bare path, with no trailing CRLF, unlike the three-path drop.
  ASSERT_TRUE(WaitUntil([&] { return program->Text(ControlId::PathBox) == docs; })) << program->Text(ControlId::PathBox);

  EnterPasswords(*program, "pw");
  ASSERT_NO_FATAL_FAILURE(RunIntoFirstFilesFolder(*program, ControlId::EncryptButton));
  ExpectMessage(*program, Cp936(Text::SuccessTitle), Summary(2, 0), BoxIcon::Information);
  const std::string encrypted = Cp936(Text::EncryptedPrefix);
  EXPECT_TRUE(FileExists(folder_.File("docs\\" + encrypted + kChineseName)));
  EXPECT_TRUE(FileExists(folder_.File("docs\\sub\\" + encrypted + "c.txt")));

  // Dropping docs again has the decryption walk the whole folder, which now holds both the
  // encrypted outputs and their plain sources.
  DropFiles(program->Control(ControlId::PathBox), {docs});
  ASSERT_TRUE(WaitUntil([&] { return program->Text(ControlId::PathBox) == docs; }));
  program->SetText(ControlId::ConfirmationBox, "");
  ASSERT_NO_FATAL_FAILURE(RunIntoFirstFilesFolder(*program, ControlId::DecryptButton));
  // The plain sources follow a blank line and the heading, one per line with no trailing CRLF,
  // docs\sub\c.txt first; they are counted neither as done nor as failed.
  ExpectMessage(*program, Cp936(Text::SuccessTitle),
                Summary(2, 0) + "\r\n\r\n" + Cp936(Text::FilesLeftAloneHeading) + "\r\n" +
                    folder_.File("docs\\sub\\c.txt") + "\r\n" + folder_.File("docs\\" + kChineseName),
                BoxIcon::Information);
  const std::string decrypted = Cp936(Text::DecryptedPrefix);
  EXPECT_EQ(ReadWholeFile(folder_.File("docs\\" + decrypted + kChineseName)),
            ReadWholeFile(folder_.File("docs\\" + kChineseName)));
  EXPECT_EQ(ReadWholeFile(folder_.File("docs\\sub\\" + decrypted + "c.txt")),
            ReadWholeFile(folder_.File("docs\\sub\\c.txt")));
  EXPECT_EQ(program->Caption(), "Zorvanel");
}

TEST_F(BatchTest, SeveralArgumentsAndFailuresListedInOneErrorBox) {
  const std::string existing = Encrypted("b.bin");
  // A file already at b.bin's output name, holding "older", makes b.bin fail with TargetExists.
  ASSERT_TRUE(WriteWholeFile(existing, Bytes("older")));
  const std::string missing = folder_.File("missing.txt");
  // Each quoted argument fills one line of the path box in the given order; the missing file is
  // listed too, not filtered out at start.
  auto program = Start("\"" + folder_.File(kChineseName) + "\" \"" + missing + "\" \"" + folder_.File("b.bin") + "\"");
  ASSERT_TRUE(program->started());
  const std::string given = folder_.File(kChineseName) + "\r\n" + missing + "\r\n" + folder_.File("b.bin") + "\r\n";
  EXPECT_EQ(program->Text(ControlId::PathBox), given);

  EnterPasswords(*program, "pw");
  ASSERT_NO_FATAL_FAILURE(RunIntoFirstFilesFolder(*program, ControlId::EncryptButton));
  // Any failure turns the box into an error box: 1 done and 2 failed, then each failure as "path:
  // reason" in argument order, with no trailing CRLF.
  ExpectMessage(*program, Cp936(Text::ErrorTitle),
                Summary(1, 2) + "\r\n\r\n" + missing + ": " + Cp936(Text::FileMissing) + "\r\n" +
                    folder_.File("b.bin") + ": " + Cp936(Text::TargetExists),
                BoxIcon::Error);
  EXPECT_EQ(ReadWholeFile(existing), Bytes("older")) << "an existing file is never replaced";
  EXPECT_TRUE(FileExists(Encrypted(kChineseName)));
  // After a failed batch the path box keeps the given paths rather than listing outputs.
  EXPECT_EQ(program->Text(ControlId::PathBox), given);
  EXPECT_EQ(program->Caption(), "Zorvanel");
}

// The text in code page 936, as the ANSI functions of a Chinese system take it.
std::string InCodePage936(const wchar_t* text) {
  // With -1 as the length, the terminator is counted too; a text longer than the 64-byte buffer
  // makes the call return 0, which gives an empty string.
  char bytes[64] = {};
  const int count = WideCharToMultiByte(936, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
  return count > 0 ? std::string(bytes) : std::string();
}

// Runs the built zorvanel-cli.exe in folder; its exit code.
DWORD RunCommandLine(const std::string& folder, const std::string& arguments) {
  // The exe path is quoted and repeated as the first word, because the started program parses its
  // arguments from this whole line; the buffer is non-const because CreateProcessA may write into
  // it.
  std::string commandLine = "\"" + ZorvanelWindowTest::builtCli + "\" " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // folder is the working directory, so relative paths such as d1\… and out resolve inside the
  // temp folder.
  if (!CreateProcessA(ZorvanelWindowTest::builtCli.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW, nullptr, folder.c_str(), &startup, &process)) {
    // 255 marks a process that never started, unlike the 0 and 1 the tests expect.
    return 255;
  }
  // Waits at most 120000 ms; a process still running by then reports STILL_ACTIVE, which matches
  // no expected code.
  WaitForSingleObject(process.hProcess, 120000);
  DWORD exitCode = 255;
  GetExitCodeProcess(process.hProcess, &exitCode);
  // Both handles CreateProcessA returned are closed, or they would stay open for the rest of the
  // run.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return exitCode;
}

// Windows names ignore case in every script: two sources whose outputs differ
// only in a Cyrillic letter's case would get one file. Even with -f the
// second never replaces the first.
TEST_F(BatchTest, CommandLineOutputsThatWindowsNamesAlikeNeverReplaceEachOther) {
  // builtCli is empty when the run was given no CLI path; the test is then skipped, not failed.
  if (builtCli.empty()) GTEST_SKIP() << "no zorvanel-cli.exe given";
  const std::string upper = InCodePage936(L"\u0414.txt");  // Д.txt
  const std::string lower = InCodePage936(L"\u0434.txt");  // д.txt
  // An empty result means the conversion failed and the file names could not be built.
  ASSERT_FALSE(upper.empty());
  ASSERT_TRUE(CreateDirectoryA(folder_.File("d1").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(folder_.File("d2").c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(folder_.File("d1\\" + upper), SampleContent(1000, 5)));
  ASSERT_TRUE(WriteWholeFile(folder_.File("d2\\" + lower), SampleContent(1000, 6)));
  ASSERT_TRUE(WriteWholeFile(folder_.File("pw"), Bytes("pw\n")));

  // Exit code 1: the second source is refused even with -f, so out holds only the first source's
  // output, named with the upper-case letter.
  EXPECT_EQ(RunCommandLine(folder_.path(), "encrypt -f -q -p pw -t out d1\\" + upper + " d2\\" + lower), 1u);
  EXPECT_EQ(NamesIn(folder_.File("out")), std::vector<std::string>{Cp936(Text::EncryptedPrefix) + upper});
  EXPECT_EQ(RunCommandLine(folder_.path(), "decrypt -q -p pw -t back out"), 0u);
  EXPECT_EQ(ReadWholeFile(folder_.File("back\\out\\" + Cp936(Text::DecryptedPrefix) + upper)),
            ReadWholeFile(folder_.File("d1\\" + upper)))
      << "the output kept is the first file's";
}

// Two arguments lead to the folder dialog; cancelling it must leave no output and no message box.
TEST_F(BatchTest, CancellingTheFolderDialogChangesNothing) {
  auto program = Start("\"" + folder_.File(kChineseName) + "\" \"" + folder_.File("b.bin") + "\"");
  ASSERT_TRUE(program->started());
  EnterPasswords(*program, "pw");
  program->Click(ControlId::EncryptButton);
  HWND dialog = program->WaitForFolderDialog();
  ASSERT_NE(dialog, nullptr);
  program->CancelSaveDialog(dialog);
  EXPECT_FALSE(FileExists(Encrypted(kChineseName)));
  EXPECT_FALSE(FileExists(Encrypted("b.bin")));
  EXPECT_TRUE(program->NoMessageBox());
}

}  // namespace
}  // namespace zorvanel::ui
