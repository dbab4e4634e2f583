// The two formats in the real Windows program: the system menu's strong
// entry, remembered as the registry value "format" beside "language"; a weak
// password's box with its two buttons; and a strong file round trip with
// .zvn names.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/win32/control_ids.h"
#include "texts/texts.h"
#include "win32/ui_fixture.h"

namespace zorvanel::ui {
namespace {

std::optional<std::string> StoredFormat(DWORD* type = nullptr) {
  char data[64] = {};
  DWORD size = sizeof(data);
  // Any value type is accepted, and callers check the type through the optional out-parameter. A
  // missing value, or one too long for 64 bytes, gives nullopt.
  if (RegGetValueA(HKEY_CURRENT_USER, "software\\qoxtv", "format", RRF_RT_ANY, type, data, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::string(data);
}

void ClickStrongEntry(const ProgramDriver& program) {
  // The message is posted rather than sent, so the test thread never blocks on the program's
  // window procedure.
  PostMessageW(program.window(), WM_SYSCOMMAND, kStrongFormatCommand, 0);
}

std::string ButtonText(HWND box, int id) {
  char text[64] = {};
  // Reads the caption of the box's child with this id, cut to 63 characters.
  GetWindowTextA(GetDlgItem(box, id), text, sizeof(text));
  return text;
}

class FormatsTest : public ZorvanelWindowTest {
 protected:
  void SetUp() override {
    ZorvanelWindowTest::SetUp();
    // The same format at a test's cost of the key derivation.
    SetEnvironmentVariableA("ZORVANEL_TEST_ARGON2", "1,8192");
  }
  void TearDown() override {
    // Passing nullptr removes the variable, so later tests in this process start without it.
    SetEnvironmentVariableA("ZORVANEL_TEST_ARGON2", nullptr);
    ZorvanelWindowTest::TearDown();
  }
};

TEST_F(FormatsTest, TheStrongEntryIsRememberedAsTheRegistryValueFormat) {
  auto program = Start();
  ASSERT_TRUE(program->started());
  // The value must be absent before the first click for the toggle checks below to mean anything.
  EXPECT_FALSE(StoredFormat().has_value());
  ClickStrongEntry(*program);
  ASSERT_TRUE(WaitUntil([] { return StoredFormat() == "strong"; }));
  DWORD type = 0;
  (void)StoredFormat(&type);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  ClickStrongEntry(*program);
  // A second click switches the stored value back to "compatible".
  ASSERT_TRUE(WaitUntil([] { return StoredFormat() == "compatible"; }));
}

TEST_F(FormatsTest, AWeakPasswordAsksBeforeTheSaveDialogAndCancelEndsTheJob) {
  const std::string source = folder_.File("notes.txt");
  ASSERT_TRUE(WriteWholeFile(source, Bytes("some notes")));
  auto program = Start("\"" + source + "\"");
  ASSERT_TRUE(program->started());
  // A two-character password is what brings up the weak-password question.
  program->SetText(ControlId::PasswordBox, "pw");
  program->SetText(ControlId::ConfirmationBox, "pw");
  program->Click(ControlId::EncryptButton);
  const std::optional<MessageBoxSeen> box = program->WaitForGoOnQuestion();
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->titleUtf8, "密码太弱");
  EXPECT_EQ(box->title, Cp936(Text::WeakPasswordTitle));
  EXPECT_EQ(ButtonText(box->box, IDOK), Cp936(Text::ContinueCaption));
  EXPECT_EQ(ButtonText(box->box, IDCANCEL), Cp936(Text::CancelCaption));
  program->AnswerGoOnQuestion(box->box, false);
  // Passes only if the two-second wait times out: no message box appears and ContinueGoOnQuestion
  // stays false after Cancel.
  EXPECT_FALSE(WaitUntil([&] { return !program->NoMessageBox() || program->ContinueGoOnQuestion(); },
                         std::chrono::seconds(2)));
  // Asked again, Continue goes on to the save dialog as before.
  program->Click(ControlId::EncryptButton);
  ASSERT_NE(program->WaitForSaveDialog(), nullptr);
}

TEST_F(FormatsTest, AStrongFileRoundTripsWithZvnNames) {
  const std::string source = folder_.File("report.txt");
  // The content is 100003 bytes: 100000 'r' plus "end".
  const std::vector<std::uint8_t> content = Bytes(std::string(100000, 'r') + "end");
  ASSERT_TRUE(WriteWholeFile(source, content));
  auto program = Start("\"" + source + "\"");
  ASSERT_TRUE(program->started());
  ClickStrongEntry(*program);
  ASSERT_TRUE(WaitUntil([] { return StoredFormat() == "strong"; }));
  // The password is set as UTF-8 so its non-ASCII characters survive the round trip.
  program->SetTextUtf8(ControlId::PasswordBox, "密码 kx7mpqzw3hrv");
  program->SetTextUtf8(ControlId::ConfirmationBox, "密码 kx7mpqzw3hrv");
  program->Click(ControlId::EncryptButton);
  HWND dialog = program->WaitForSaveDialog();
  ASSERT_NE(dialog, nullptr);
  // The proposed name is the source name with ".zvn" appended.
  EXPECT_EQ(program->SaveDialogName(dialog), "report.txt.zvn");
  program->ConfirmSaveDialog(dialog, "report.txt.zvn");
  const std::string encrypted = folder_.File("report.txt.zvn");
  ExpectMessage(*program, Cp936(Text::SuccessTitle), Cp936FormatText(Text::EncryptedSuccess, {encrypted}),
                BoxIcon::Information);
  const std::optional<std::vector<std::uint8_t>> written = ReadWholeFile(encrypted);
  ASSERT_TRUE(written.has_value());
  ASSERT_GE(written->size(), 8u);
  // The written file must begin with exactly this eight-byte header.
  EXPECT_EQ(std::vector<std::uint8_t>(written->begin(), written->begin() + 8),
            (std::vector<std::uint8_t>{0xC1, 'Z', 'V', 'N', 0x0D, 0x0A, 0x1A, 0x0A}));

  // Deleting the source means the final comparison can only pass if decryption rebuilt the file
  // from the .zvn copy.
  ASSERT_TRUE(DeleteFileA(source.c_str()));
  program->Click(ControlId::DecryptButton);
  dialog = program->WaitForSaveDialog();
  ASSERT_NE(dialog, nullptr);
  // The decrypt dialog proposes the name with ".zvn" removed.
  EXPECT_EQ(program->SaveDialogName(dialog), "report.txt");
  program->ConfirmSaveDialog(dialog, "report.txt");
  ExpectMessage(*program, Cp936(Text::SuccessTitle), Cp936FormatText(Text::DecryptedSuccess, {source}),
                BoxIcon::Information);
  EXPECT_EQ(ReadWholeFile(source), content);
}

}  // namespace
}  // namespace zorvanel::ui
