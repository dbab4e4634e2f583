// Encrypting and decrypting through the real window: the save dialog, the
// messages with their titles and icons, the captions and the files on disk.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "win32/ui_fixture.h"

namespace zorvanel::ui {
namespace {

// The password is kept as code page 936 bytes followed by ASCII digits, so the driver's narrow
// SetText hands the window multibyte text. InteropTest reuses this value, so the window and the
// command line must agree on what these bytes mean as a password.
const std::string kChinesePassword = "\xc3\xdc\xc2\xeb\xb2\xe2\xca\xd4" "42";  // 密码测试42
// The source name uses the same code page, so the suggested names, the success message and the
// files on disk built from it must all survive the round trip through the save dialog.
const std::string kChineseName = "\xb2\xe2\xca\xd4\xce\xc4\xbc\xfe.txt";       // 测试文件.txt
// The four bytes every encrypted file in these tests is checked to begin with. They are compared
// against the first four bytes read back from disk.
const std::string kMagic = "\x31\x43\x32\x01";

// Before each test body, the fixture starts one program window. work_ is the folder that every
// bare name resolves against.
class JobsTest : public ZorvanelWindowTest {
 protected:
  void SetUp() override {
    ZorvanelWindowTest::SetUp();
    // work_ is filled only when it is still empty, so InteropTest, which sets work_ before calling
    // this SetUp, keeps its shared folder.
    if (work_.empty()) work_ = folder_.path();
    program_ = Start();
    // A fatal failure in SetUp stops gtest from running the test body, so no test drives a window
    // that never appeared.
    ASSERT_TRUE(program_->started());
  }

  // Decrypting tests pass an empty confirmation, because only the password box is read for that
  // job.
  void EnterPasswords(const std::string& password, const std::string& confirmation) const {
    program_->SetText(ControlId::PasswordBox, password);
    program_->SetText(ControlId::ConfirmationBox, confirmation);
  }

  // Runs a job that ends in the save dialog, answers it with name and checks
  // the success message naming the full path chosen in the source's folder.
  void RunToSuccess(ControlId button, const std::string& suggested, const std::string& name, Text success) const {
    program_->Click(button);
    HWND dialog = program_->WaitForSaveDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog's preset name is checked before it is replaced by name, so each caller also
    // states which name the job suggests.
    EXPECT_EQ(program_->SaveDialogName(dialog), suggested);
    program_->ConfirmSaveDialog(dialog, name);
    // The target is name joined to work_, so the success message and the path box must hold the
    // full path, not the bare name.
    const std::string target = At(name);
    ExpectMessage(*program_, Cp936(Text::SuccessTitle), Cp936FormatText(success, {target}),
                  BoxIcon::Information);
    // After success the path box names the written file. That is why a test can press Decrypt
    // right after Encrypt without setting the path again.
    EXPECT_EQ(program_->Text(ControlId::PathBox), target);
    // The caption is checked because decrypting shows a verifying caption while its dialog is
    // open, and it must be back to the plain title once the job ends.
    EXPECT_EQ(program_->Caption(), "Zorvanel");
  }

  // Encrypts source (in folder_) into name with password through the window.
  void Encrypt(const std::string& source, const std::string& password, const std::string& name) const {
    program_->SetText(ControlId::PathBox, At(source));
    EnterPasswords(password, password);
    // The suggested name is the encrypted prefix in front of the source's bare name: source
    // "a.bin" suggests prefix + "a.bin". RunToSuccess asserts inside itself, so callers wrap
    // Encrypt in ASSERT_NO_FATAL_FAILURE to stop on its failures.
    RunToSuccess(ControlId::EncryptButton, Cp936(Text::EncryptedPrefix) + source, name, Text::EncryptedSuccess);
  }

  // name must be relative. For example, "a.txt" becomes work_ + "\a.txt".
  [[nodiscard]] std::string At(const std::string& name) const { return work_ + "\\" + name; }

  std::string work_;  // where the files of the test live
  std::unique_ptr<ProgramDriver> program_;
};

TEST_F(JobsTest, ChinesePasswordAndNameRoundTrip) {
  const std::vector<std::uint8_t> content = SampleContent(300000, 7);
  ASSERT_TRUE(WriteWholeFile(At(kChineseName), content));

  // The test saves under exactly the name the dialog suggests, so both the suggestion and the file
  // on disk carry the Chinese name.
  const std::string encryptedName = Cp936(Text::EncryptedPrefix) + kChineseName;
  ASSERT_NO_FATAL_FAILURE(Encrypt(kChineseName, kChinesePassword, encryptedName));
  const auto encrypted = ReadWholeFile(At(encryptedName));
  ASSERT_TRUE(encrypted.has_value());
  EXPECT_EQ(std::string(encrypted->begin(), encrypted->begin() + 4), kMagic);
  // The output must be larger than the input, since the header alone adds four bytes in front.
  EXPECT_GT(encrypted->size(), content.size());

  // The path box now names the encrypted file; the confirmation box plays no part.
  program_->SetText(ControlId::ConfirmationBox, "ignored");
  const std::string decryptedName = Cp936(Text::DecryptedPrefix) + kChineseName;
  // The decrypt suggestion drops the encrypted prefix from the name and puts the decrypted prefix
  // in its place. Here prefix + the Chinese name becomes the decrypted prefix + the Chinese name,
  // whereas "sealed.txt" elsewhere becomes the decrypted prefix + "sealed.txt".
  RunToSuccess(ControlId::DecryptButton, decryptedName, decryptedName, Text::DecryptedSuccess);
  EXPECT_EQ(ReadWholeFile(At(decryptedName)), content);
}

TEST_F(JobsTest, SameSourceAndPasswordGiveTheSameFile) {
  ASSERT_TRUE(WriteWholeFile(At("a.bin"), SampleContent(1000, 3)));
  ASSERT_NO_FATAL_FAILURE(Encrypt("a.bin", "pw", "one.bin"));
  ASSERT_NO_FATAL_FAILURE(Encrypt("a.bin", "pw", "two.bin"));
  // Two runs saved under different names give equal bytes. So the output depends on the source and
  // the password, not on the target name or anything that changes between runs.
  EXPECT_EQ(ReadWholeFile(At("one.bin")), ReadWholeFile(At("two.bin")));
}

TEST_F(JobsTest, TwoJobsSideBySideKeepTheirOwnTargets) {
  const std::vector<std::uint8_t> first = SampleContent(20000, 21);
  const std::vector<std::uint8_t> second = SampleContent(30000, 22);
  ASSERT_TRUE(WriteWholeFile(At("first.txt"), first));
  ASSERT_TRUE(WriteWholeFile(At("second.txt"), second));
  EnterPasswords("pw", "pw");
  program_->SetText(ControlId::PathBox, At("first.txt"));
  program_->Click(ControlId::EncryptButton);
  // The first job's dialog is left open on purpose while the second job is started.
  ASSERT_NE(program_->WaitForSaveDialog(), nullptr);
  // The window stays usable, and a second job starts beside the first.
  program_->SetText(ControlId::PathBox, At("second.txt"));
  program_->Click(ControlId::EncryptButton);
  // Both dialogs are collected, but their order is not relied on; they are told apart by the name
  // each one suggests.
  const std::vector<HWND> dialogs = program_->WaitForSaveDialogs(2);
  ASSERT_EQ(dialogs.size(), 2u);

  // Each dialog suggests its own source's name; answer the later one first.
  std::map<std::string, HWND> bySuggestion;
  for (HWND dialog : dialogs) bySuggestion[program_->SaveDialogName(dialog)] = dialog;
  const std::string prefix = Cp936(Text::EncryptedPrefix);
  ASSERT_EQ(bySuggestion.count(prefix + "first.txt"), 1u);
  ASSERT_EQ(bySuggestion.count(prefix + "second.txt"), 1u);
  // The later job is answered first. Each file must still land under the name given in its own
  // dialog, not the one given most recently.
  program_->ConfirmSaveDialog(bySuggestion[prefix + "second.txt"], "second.zvl");
  program_->ConfirmSaveDialog(bySuggestion[prefix + "first.txt"], "first.zvl");
  // The success boxes go into a set, because which job finishes first, and so which box comes
  // first, is not fixed.
  std::set<std::string> messages;
  for (int i = 0; i < 2; ++i) {
    const auto box = program_->WaitForMessageBox();
    ASSERT_TRUE(box.has_value());
    messages.insert(box->text);
    program_->CloseMessageBox(*box);
  }
  EXPECT_EQ(messages, (std::set<std::string>{Cp936FormatText(Text::EncryptedSuccess, {At("first.zvl")}),
                                             Cp936FormatText(Text::EncryptedSuccess, {At("second.zvl")})}));

  // Each output is decrypted on its own and compared with its own source: first.zvl with the 20000
  // bytes, second.zvl with the 30000.
  for (const auto& [sealed, content] : {std::pair{"first.zvl", first}, std::pair{"second.zvl", second}}) {
    SCOPED_TRACE(sealed);
    program_->SetText(ControlId::PathBox, At(sealed));
    ASSERT_NO_FATAL_FAILURE(RunToSuccess(ControlId::DecryptButton, Cp936(Text::DecryptedPrefix) + sealed,
                                         std::string("back-") + sealed, Text::DecryptedSuccess));
    EXPECT_EQ(ReadWholeFile(At(std::string("back-") + sealed)), content);
  }
}

TEST_F(JobsTest, CancelledSaveDialogChangesNothing) {
  ASSERT_TRUE(WriteWholeFile(At("a.txt"), Bytes("abc")));
  const std::string source = At("a.txt");
  program_->SetText(ControlId::PathBox, source);
  EnterPasswords("pw", "pw");
  program_->Click(ControlId::EncryptButton);
  HWND dialog = program_->WaitForSaveDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(program_->Caption(), "Zorvanel");
  program_->CancelSaveDialog(dialog);
  // The loop gives a message box up to one second to appear, and its result is ignored. The next
  // line then requires that none came.
  WaitUntil([&] { return !program_->NoMessageBox(); }, std::chrono::seconds(1));
  EXPECT_TRUE(program_->NoMessageBox());
  EXPECT_EQ(program_->Text(ControlId::PathBox), source);
  EXPECT_EQ(program_->Caption(), "Zorvanel");
  // Cancelling must write nothing, not even under the name the dialog suggested.
  EXPECT_FALSE(FileExists(At(Cp936(Text::EncryptedPrefix) + "a.txt")));
}

TEST_F(JobsTest, PasswordEmptiedWhileTheDialogIsOpenIsNotUsed) {
  const std::vector<std::uint8_t> content = SampleContent(5000, 11);
  ASSERT_TRUE(WriteWholeFile(At("a.txt"), content));
  program_->SetText(ControlId::PathBox, At("a.txt"));
  EnterPasswords("checked", "checked");
  program_->Click(ControlId::EncryptButton);
  HWND dialog = program_->WaitForSaveDialog();
  ASSERT_NE(dialog, nullptr);
  // The window stays usable while a job's dialog is open.
  EXPECT_TRUE(IsWindowEnabled(program_->window()));
  // The passwords are cleared and the path changed after the click. The job must keep the password
  // and source it had when the button was pressed.
  EnterPasswords("", "");
  program_->SetText(ControlId::PathBox, At("elsewhere.txt"));
  program_->ConfirmSaveDialog(dialog, "out.txt");
  ExpectMessage(*program_, Cp936(Text::SuccessTitle),
                Cp936FormatText(Text::EncryptedSuccess, {At("out.txt")}),
                BoxIcon::Information);
  const auto encrypted = ReadWholeFile(At("out.txt"));
  ASSERT_TRUE(encrypted.has_value());
  EXPECT_EQ(std::string(encrypted->begin(), encrypted->begin() + 4), kMagic);

  // It opens with the password that passed the checks.
  EnterPasswords("checked", "");
  RunToSuccess(ControlId::DecryptButton, Cp936(Text::DecryptedPrefix) + "out.txt", "back.txt",
               Text::DecryptedSuccess);
  EXPECT_EQ(ReadWholeFile(At("back.txt")), content);
}

TEST_F(JobsTest, EncryptingOntoTheSourceIsRefusedAndKeepsIt) {
  const std::vector<std::uint8_t> content = SampleContent(2000, 5);
  ASSERT_TRUE(WriteWholeFile(At("a.txt"), content));
  program_->SetText(ControlId::PathBox, At("a.txt"));
  EnterPasswords("pw", "pw");
  program_->Click(ControlId::EncryptButton);
  HWND dialog = program_->WaitForSaveDialog();
  ASSERT_NE(dialog, nullptr);
  program_->ConfirmSaveDialog(dialog, "a.txt");
  // Yes is given to the replace question, so the refusal comes from the target being the source,
  // not from the question being declined.
  program_->AnswerQuestion(IDYES);  // replace the existing file?
  ExpectError(*program_, Text::TargetIsSource);
  // The source keeps its bytes after the refusal.
  EXPECT_EQ(ReadWholeFile(At("a.txt")), content);
  EXPECT_EQ(program_->Caption(), "Zorvanel");
}

TEST_F(JobsTest, FailedWritesAreReportedAndLeaveTheTargetAlone) {
  ASSERT_TRUE(WriteWholeFile(At("a.txt"), Bytes("plain")));
  ASSERT_NO_FATAL_FAILURE(Encrypt("a.txt", "pw", "sealed.txt"));
  ASSERT_TRUE(WriteWholeFile(At("locked.txt"), Bytes("keep")));
  // Held open without sharing, the target cannot be replaced.
  HANDLE lock = CreateFileA(At("locked.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);

  struct Case {
    ControlId button;
    const char* source;
    Text message;
  };
  // The decrypt case uses sealed.txt, made above with password "pw", so only the locked target can
  // make it fail.
  for (const Case& c : {Case{ControlId::EncryptButton, "a.txt", Text::WriteEncryptedFailed},
                        Case{ControlId::DecryptButton, "sealed.txt", Text::WriteDecryptedFailed}}) {
    SCOPED_TRACE(c.source);
    program_->SetText(ControlId::PathBox, At(c.source));
    EnterPasswords("pw", "pw");
    program_->Click(c.button);
    HWND dialog = program_->WaitForSaveDialog();
    ASSERT_NE(dialog, nullptr);
    program_->ConfirmSaveDialog(dialog, "locked.txt");
    program_->AnswerQuestion(IDYES);
    ExpectError(*program_, c.message);
    EXPECT_EQ(program_->Caption(), "Zorvanel");
  }
  CloseHandle(lock);
  // Once the handle is closed, the target still holds "keep": neither failed job replaced it.
  EXPECT_EQ(ReadWholeFile(At("locked.txt")), Bytes("keep"));
}

// Each value names how the path box is prepared for one refusal row.
enum class Source { File, InitialText, Wildcard, Locked, TooLarge };

struct EncryptRefusal {
  const char* name;
  const char* password;
  const char* confirmation;
  Source source;
  Text message;
};

constexpr EncryptRefusal kEncryptRefusals[] = {
    {"EmptyPassword", "", "x", Source::File, Text::EnterPassword},
    {"ConfirmationWithATrailingSpace", "pw", "pw ", Source::File, Text::PasswordsDiffer},
    {"InitialPathText", "pw", "pw", Source::InitialText, Text::FileMissing},
    // A folder is no refusal: it runs as a batch (batch_test.cpp).
    {"WildcardPattern", "pw", "pw", Source::Wildcard, Text::FileMissing},
    {"SourceLockedByAnotherProgram", "pw", "pw", Source::Locked, Text::ReadSourceFailed},
    {"SourceOf2GB", "pw", "pw", Source::TooLarge, Text::TooLarge},
};

TEST_F(JobsTest, EncryptRefusalsStopWithTheirMessageBeforeAnyDialog) {
  ASSERT_TRUE(WriteWholeFile(At("a.txt"), Bytes("abc")));
  for (const EncryptRefusal& c : kEncryptRefusals) {
    SCOPED_TRACE(c.name);
    // The path box is reset to its initial text on each pass, so one row's path does not carry
    // over. The InitialText row relies on this.
    program_->SetText(ControlId::PathBox, Cp936(Text::PathBoxInitial));
    HANDLE held = INVALID_HANDLE_VALUE;
    switch (c.source) {
      case Source::File:
        program_->SetText(ControlId::PathBox, At("a.txt"));
        break;
      case Source::InitialText:
        break;
      case Source::Wildcard:
        program_->SetText(ControlId::PathBox, At("*.txt"));
        break;
      case Source::Locked:
        // Held by this test program, a process of its own beside Zorvanel.exe.
        held = CreateFileA(At("a.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        program_->SetText(ControlId::PathBox, At("a.txt"));
        break;
      case Source::TooLarge: {
        // Sparse where the file system allows: 2^31 bytes without writing them.
        held = CreateFileA(At("big.bin").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
        LARGE_INTEGER size{};
        // 1LL << 31 is 2147483648 bytes. The row expects TooLarge, so a source of exactly this
        // size is refused before any dialog opens.
        size.QuadPart = 1LL << 31;
        SetFilePointerEx(held, size, nullptr, FILE_BEGIN);
        SetEndOfFile(held);
        program_->SetText(ControlId::PathBox, At("big.bin"));
        break;
      }
    }
    EnterPasswords(c.password, c.confirmation);
    program_->Click(ControlId::EncryptButton);
    ExpectError(*program_, c.message);
    // The handle is closed before big.bin is deleted. The delete is tried on every pass, and its
    // failure when big.bin does not exist is ignored.
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    DeleteFileA(At("big.bin").c_str());
    EXPECT_EQ(program_->Caption(), "Zorvanel");
    // No row may leave an encrypted copy beside a.txt.
    EXPECT_FALSE(FileExists(At(Cp936(Text::EncryptedPrefix) + "a.txt")));
  }
}

enum class Damage { None, Missing, NeverEncrypted, WrongPassword, ChangedByte, LockedByAnotherProgram };

struct DecryptRefusal {
  const char* name;
  const char* password;
  Damage damage;
  Text message;
};

constexpr DecryptRefusal kDecryptRefusals[] = {
    {"EmptyPassword", "", Damage::None, Text::EnterPassword},
    {"MissingFile", "pw", Damage::Missing, Text::OpenEncryptedFailed},
    {"NeverEncryptedFile", "pw", Damage::NeverEncrypted, Text::NotEncrypted},
    {"WrongPassword", "other", Damage::WrongPassword, Text::WrongPassword},
    {"OneChangedContentByte", "pw", Damage::ChangedByte, Text::ContentTampered},
    {"HeldWithoutSharingByAnotherProgram", "pw", Damage::LockedByAnotherProgram, Text::OpenEncryptedFailed},
};

TEST_F(JobsTest, DecryptRefusalsStopWithTheirMessageAndWriteNothing) {
  ASSERT_TRUE(WriteWholeFile(At("a.txt"), SampleContent(4000, 9)));
  ASSERT_NO_FATAL_FAILURE(Encrypt("a.txt", "pw", "sealed.txt"));
  auto tampered = *ReadWholeFile(At("sealed.txt"));
  // Only the lowest bit of the last byte is flipped, so the file keeps its header and size, and
  // only the content check can catch it.
  tampered.back() ^= 0x01;
  ASSERT_TRUE(WriteWholeFile(At("tampered.txt"), tampered));
  for (const DecryptRefusal& c : kDecryptRefusals) {
    SCOPED_TRACE(c.name);
    std::string path = At("sealed.txt");
    if (c.damage == Damage::Missing) path = At("missing.txt");
    if (c.damage == Damage::NeverEncrypted) path = At("a.txt");
    if (c.damage == Damage::ChangedByte) path = At("tampered.txt");
    // This test program is another process to Zorvanel.exe: its handle
    // without sharing refuses the job's open.
    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.damage == Damage::LockedByAnotherProgram) {
      held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
    }
    program_->SetText(ControlId::PathBox, path);
    // Each row uses an empty confirmation, so a refusal can only come from the password, the file
    // or its damage.
    EnterPasswords(c.password, "");
    program_->Click(ControlId::DecryptButton);
    ExpectError(*program_, c.message);
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    // The tampered file's job puts the caption back after its box was closed.
    EXPECT_TRUE(WaitForCaption(*program_, "Zorvanel"));
    // The path box keeps the refused path.
    EXPECT_EQ(program_->Text(ControlId::PathBox), path);
  }
  for (const char* source : {"sealed.txt", "a.txt", "tampered.txt", "missing.txt"}) {
    // No row may write a decrypted file, including for missing.txt.
    EXPECT_FALSE(FileExists(At(Cp936(Text::DecryptedPrefix) + source))) << source;
  }
}

TEST_F(JobsTest, DecryptShowsVerifyingWhileItsDialogIsOpenAndRestoresOnCancel) {
  ASSERT_TRUE(WriteWholeFile(At("a.txt"), Bytes("abc")));
  ASSERT_NO_FATAL_FAILURE(Encrypt("a.txt", "pw", "sealed.txt"));
  // The path box already names sealed.txt after Encrypt's success, so the button is pressed
  // without setting the path.
  program_->Click(ControlId::DecryptButton);
  HWND dialog = program_->WaitForSaveDialog();
  ASSERT_NE(dialog, nullptr);
  // While the decrypt dialog is open, the caption shows the verifying text instead of the plain
  // title.
  EXPECT_EQ(program_->Caption(), Cp936(Text::VerifyingCaption));
  program_->CancelSaveDialog(dialog);
  EXPECT_TRUE(WaitForCaption(*program_, "Zorvanel"));
  EXPECT_TRUE(program_->NoMessageBox());
  EXPECT_FALSE(FileExists(At(Cp936(Text::DecryptedPrefix) + "sealed.txt")));
}

TEST_F(JobsTest, DecryptingIntoTheEncryptedFileReplacesIt) {
  const std::vector<std::uint8_t> content = SampleContent(3000, 13);
  ASSERT_TRUE(WriteWholeFile(At("a.txt"), content));
  ASSERT_NO_FATAL_FAILURE(Encrypt("a.txt", "pw", "sealed.txt"));
  program_->Click(ControlId::DecryptButton);
  HWND dialog = program_->WaitForSaveDialog();
  ASSERT_NE(dialog, nullptr);
  // Unlike encrypting onto the source, decrypting onto the encrypted file itself is allowed once
  // the replace question is answered. The file must then hold the original content.
  program_->ConfirmSaveDialog(dialog, "sealed.txt");
  program_->AnswerQuestion(IDYES);
  ExpectMessage(*program_, Cp936(Text::SuccessTitle),
                Cp936FormatText(Text::DecryptedSuccess, {At("sealed.txt")}),
                BoxIcon::Information);
  EXPECT_EQ(ReadWholeFile(At("sealed.txt")), content);
}

// Run by tests/win32/interop.sh between two runs of the Linux zorvanel-cli,
// in a folder both can see: the window encrypts a file for the command line
// and decrypts the file the command line encrypted, both with a Chinese
// password. Skipped when no such folder is given.
class InteropTest : public JobsTest {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("ZORVANEL_INTEROP_FOLDER");
    // When the folder is not given, GTEST_SKIP returns from this SetUp, so no window is started.
    if (folder == nullptr) GTEST_SKIP() << "ZORVANEL_INTEROP_FOLDER is not set";
    work_ = WindowsPathOf(folder);
    // work_ is set before the base SetUp runs, so the base keeps the shared folder and does not
    // use its own temporary one.
    JobsTest::SetUp();
  }
};

TEST_F(InteropTest, WindowAndCommandLineOpenEachOthersFiles) {
  // 文件.bin, encrypted here for the command line to open.
  const std::string source = "\xce\xc4\xbc\xfe.bin";
  ASSERT_NO_FATAL_FAILURE(Encrypt(source, kChinesePassword, "from-window.zvl"));
  // from-cli.zvl was encrypted by the command line.
  program_->SetText(ControlId::PathBox, At("from-cli.zvl"));
  EnterPasswords(kChinesePassword, "");
  // "from-cli.zvl" has no encrypted prefix, so the dialog suggests the decrypted prefix in front
  // of the whole name.
  RunToSuccess(ControlId::DecryptButton, Cp936(Text::DecryptedPrefix) + "from-cli.zvl", "opened-by-window.bin",
               Text::DecryptedSuccess);
}

}  // namespace
}  // namespace zorvanel::ui
