// The small controls, the drop target and the remembered password, worked
// through the real window.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "app/window_layout.h"
#include "engine/file_encryption.h"
#include "password/password_cipher.h"
#include "password/password_store.h"
#include "platform/files.h"
#include "win32/file_drop.h"
#include "win32/ui_fixture.h"

namespace zorvanel::ui {
namespace {

class WindowControlsTest : public ZorvanelWindowTest {};

// A single dropped file fills the path box with just its path, with no line break after it, unlike
// the several-item case below.
TEST_F(WindowControlsTest, OneDroppedFileGivesItsPath) {
  // The name has bytes above 0x7F, so a drop that mangled them on the way to the box would no
  // longer match the path.
  const std::string file = folder_.File("\xb2\xe2\xca\xd4.txt");  // 测试.txt
  ASSERT_TRUE(WriteWholeFile(file, Bytes("x")));
  auto program = Start();
  ASSERT_TRUE(program->started());
  // Over a password box: the whole window takes drops, whatever control is under the cursor.
  EXPECT_NE(DropFiles(program->Control(ControlId::PasswordBox), {file}), static_cast<DWORD>(DROPEFFECT_NONE));
  // The drop is handled on the window's thread, so the test polls for the result; on failure it
  // streams what the box actually holds.
  EXPECT_TRUE(WaitUntil([&] { return program->Text(ControlId::PathBox) == file; })) << program->Text(ControlId::PathBox);
}

// Every dropped item gets its own "\r\n", the last one included, and a folder is taken just like a
// file: {a.txt, folder} gives "...\a.txt\r\n...\r\n".
TEST_F(WindowControlsTest, SeveralDroppedItemsEachEndWithALineBreak) {
  const std::string first = folder_.File("a.txt");
  const std::string folder = folder_.path();
  ASSERT_TRUE(WriteWholeFile(first, Bytes("a")));
  auto program = Start();
  ASSERT_TRUE(program->started());
  DropFiles(program->Control(ControlId::PathBox), {first, folder});
  const std::string expected = first + "\r\n" + folder + "\r\n";
  EXPECT_TRUE(WaitUntil([&] { return program->Text(ControlId::PathBox) == expected; }))
      << program->Text(ControlId::PathBox);
}

// Dragged text is not a file list: the drop effect is none and the path box keeps its initial
// text.
TEST_F(WindowControlsTest, DraggedTextIsRefused) {
  auto program = Start();
  ASSERT_TRUE(program->started());
  EXPECT_EQ(DropText(program->Control(ControlId::PathBox), "C:\\some.txt"), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(program->Text(ControlId::PathBox), Cp936(Text::PathBoxInitial));
}

TEST_F(WindowControlsTest, ShowPasswordUnmasksBothBoxesAndMasksThemAgain) {
  auto program = Start();
  ASSERT_TRUE(program->started());
  // The two boxes get different texts, so the check at the end would catch a toggle that swapped
  // or overwrote either box.
  program->SetText(ControlId::PasswordBox, "abc");
  program->SetText(ControlId::ConfirmationBox, "abd");
  // EM_GETPASSWORDCHAR returns 0 while a box shows its characters plainly, and returns the mask
  // character otherwise.
  auto maskOf = [&](ControlId box) { return SendMessageA(program->Control(box), EM_GETPASSWORDCHAR, 0, 0); };
  program->Click(ControlId::ShowPasswordBox);
  EXPECT_TRUE(WaitUntil([&] { return maskOf(ControlId::PasswordBox) == 0 && maskOf(ControlId::ConfirmationBox) == 0; }));
  EXPECT_TRUE(program->IsChecked(ControlId::ShowPasswordBox));
  program->Click(ControlId::ShowPasswordBox);
  EXPECT_TRUE(
      WaitUntil([&] { return maskOf(ControlId::PasswordBox) == '*' && maskOf(ControlId::ConfirmationBox) == '*'; }));
  // Masking and unmasking change only the display, never the text.
  EXPECT_EQ(program->Text(ControlId::PasswordBox), "abc");
  EXPECT_EQ(program->Text(ControlId::ConfirmationBox), "abd");
}

TEST_F(WindowControlsTest, AboutBoxLeavesTopmostWhileOpenAndComesBack) {
  auto program = Start();
  ASSERT_TRUE(program->started());
  program->Click(ControlId::AboutButton);
  // The result is an optional that may come back empty, so the ASSERT stops the test before the
  // dereferences that follow.
  const auto box = program->WaitForMessageBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->title, Cp936TextOf(Text::AboutTitle));
  EXPECT_EQ(box->text, Cp936TextOf(Text::AboutText));
  // The three two-byte characters take 6 bytes and the two "\r\n" take 4, so 10 bytes cover
  // exactly the heading.
  EXPECT_EQ(box->text.substr(0, 10), "\xbc\xf2\xbd\xe9\xa3\xba\r\n\r\n");  // 简介： and two line breaks
  EXPECT_NE(box->text.back(), '\n');
  EXPECT_EQ(box->icon, BoxIcon::None);
  // The window starts topmost; the test expects it to stop being topmost while the box is open.
  EXPECT_FALSE(program->IsTopmost());
  // Shown from the window's thread, the box keeps the window from taking input.
  EXPECT_FALSE(IsWindowEnabled(program->window()));
  program->CloseMessageBox(*box);
  // Topmost comes back only after the box returns, so the test polls for it.
  EXPECT_TRUE(WaitUntil([&] { return program->IsTopmost(); }));
  EXPECT_TRUE(IsWindowEnabled(program->window()));
}

TEST_F(WindowControlsTest, AlwaysOnTopBoxSwitchesTheWindowAndBoxesLeaveItAlone) {
  auto program = Start();
  ASSERT_TRUE(program->started());
  // The window starts topmost with the box checked, so the first click turns the option off.
  program->Click(ControlId::AlwaysOnTopBox);
  EXPECT_TRUE(WaitUntil([&] { return !program->IsTopmost(); }));
  EXPECT_FALSE(program->IsChecked(ControlId::AlwaysOnTopBox));

  program->Click(ControlId::AboutButton);
  const auto box = program->WaitForMessageBox();
  ASSERT_TRUE(box.has_value());
  // With the option off, opening and closing a box must leave the window not topmost, both during
  // and after.
  EXPECT_FALSE(program->IsTopmost());
  program->CloseMessageBox(*box);
  EXPECT_FALSE(program->IsTopmost());

  // Checking the box again restores topmost.
  program->Click(ControlId::AlwaysOnTopBox);
  EXPECT_TRUE(WaitUntil([&] { return program->IsTopmost(); }));
}

TEST_F(WindowControlsTest, UncheckedWhileAJobsBoxIsOpenTheWindowFollowsTheCheckBox) {
  auto program = Start();
  ASSERT_TRUE(program->started());
  program->Click(ControlId::EncryptButton);  // empty password: an error box from the job's thread
  const auto box = program->WaitForMessageBox();
  ASSERT_TRUE(box.has_value());
  // A box from a job drops topmost just as the About box does.
  EXPECT_FALSE(program->IsTopmost());
  // A job's box leaves the window usable.
  EXPECT_TRUE(IsWindowEnabled(program->window()));
  program->Click(ControlId::AlwaysOnTopBox);
  EXPECT_TRUE(WaitUntil([&] { return !program->IsChecked(ControlId::AlwaysOnTopBox); }));
  // The user turned the option off while the box was open, so closing the box must not restore the
  // topmost state from before it opened.
  program->CloseMessageBox(*box);
  // Give a wrong restore every chance to show before looking.
  WaitUntil([&] { return program->IsTopmost(); }, std::chrono::seconds(3));
  EXPECT_FALSE(program->IsTopmost());
  EXPECT_FALSE(program->IsChecked(ControlId::AlwaysOnTopBox));
}

TEST_F(WindowControlsTest, BrowseCancelledKeepsThePathBox) {
  auto program = Start();
  ASSERT_TRUE(program->started());
  program->Click(ControlId::BrowseButton);
  HWND dialog = program->WaitForSaveDialog();
  ASSERT_NE(dialog, nullptr);
  // The save dialog is modal, so the window stays disabled until it closes.
  EXPECT_FALSE(IsWindowEnabled(program->window()));
  program->CancelSaveDialog(dialog);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(program->window()) != FALSE; }));
  // Cancelling writes nothing into the path box.
  EXPECT_EQ(program->Text(ControlId::PathBox), Cp936(Text::PathBoxInitial));
}

TEST_F(WindowControlsTest, BrowseChoosesAFileAndShowsItAgainNextTime) {
  const std::string file = folder_.File("\xb2\xe2\xca\xd4.txt");  // 测试.txt
  ASSERT_TRUE(WriteWholeFile(file, Bytes("x")));
  auto program = Start();
  ASSERT_TRUE(program->started());
  program->Click(ControlId::BrowseButton);
  HWND dialog = program->WaitForSaveDialog();
  ASSERT_NE(dialog, nullptr);
  // The confirmed file goes into the path box, and the next Browse opens with that name.
  program->ConfirmSaveDialog(dialog, file);
  EXPECT_TRUE(WaitUntil([&] { return program->Text(ControlId::PathBox) == file; })) << program->Text(ControlId::PathBox);

  program->Click(ControlId::BrowseButton);
  dialog = program->WaitForSaveDialog();
  ASSERT_NE(dialog, nullptr);
  const std::string shown = program->SaveDialogName(dialog);
  // The test checks only that the name appears somewhere in the dialog's name field, not the exact
  // form shown.
  EXPECT_NE(shown.find("\xb2\xe2\xca\xd4.txt"), std::string::npos) << shown;
  program->CancelSaveDialog(dialog);
}

TEST_F(WindowControlsTest, TabWalksTheControlsInTheirOrderAndComesRound) {
  auto program = Start();
  ASSERT_TRUE(program->started());
  // The layout's controls that take the focus, in its order, and round to the first.
  std::vector<ControlId> order;
  for (const ControlLayout& control : WindowLayout()) {
    // Only controls that take the focus count, kept in layout order.
    if (control.takesFocus) order.push_back(ControlIdOf(control.kind));
  }
  // The last control is saved before the wrap entry is added, for the Shift+Tab check at the end.
  const ControlId last = order.back();
  // Appending the first control again makes the final Tab check the wrap-around.
  order.push_back(order.front());
  // From wherever the focus starts, Tab reaches the first within one round.
  for (int i = 0; i < 12 && program->Focus() != program->Control(order.front()); ++i) {
    HWND before = program->Focus();
    program->PressTab();
    // The wait's result is ignored: if the focus did not move, the loop condition or the ASSERT
    // below reports it.
    WaitUntil([&] { return program->Focus() != before; }, std::chrono::seconds(2));
  }
  ASSERT_EQ(program->Focus(), program->Control(order.front()));
  for (std::size_t i = 1; i < order.size(); ++i) {
    // The control id is traced as a number, so a failure shows which step of the round went wrong.
    SCOPED_TRACE(static_cast<int>(order[i]));
    program->PressTab();
    EXPECT_TRUE(WaitUntil([&] { return program->Focus() == program->Control(order[i]); }));
  }

  // Shift+Tab goes back; it needs the shift key really down, so it is typed.
  SetForegroundWindow(program->window());
  // Shift down, Tab down, Tab up, Shift up: one Shift+Tab.
  TypeKeys({{VK_SHIFT, 0}, {VK_TAB, 0}, {VK_TAB, KEYEVENTF_KEYUP}, {VK_SHIFT, KEYEVENTF_KEYUP}});
  // After the round, the focus is back on the first control, so Shift+Tab must reach the last one.
  EXPECT_TRUE(WaitUntil([&] { return program->Focus() == program->Control(last); }));
}

// Registry values persist across Start() calls within a test, which is what these tests rely on.
class RememberedPasswordTest : public ZorvanelWindowTest {};

TEST_F(RememberedPasswordTest, RememberedAtOneStartRestoredAtTheNextThenForgotten) {
  // The literal is split because "a" and "1" are hex digits: written together, the "\xeb" escape
  // would swallow them.
  const std::string password = "\xc3\xdc\xc2\xeb" "a1";  // 密码a1
  {
    auto program = Start();
    ASSERT_TRUE(program->started());
    program->SetText(ControlId::PasswordBox, password);
    // The confirmation box holds different text; only the password box is remembered, and at the
    // next start both boxes get the password.
    program->SetText(ControlId::ConfirmationBox, "something else");
    program->Click(ControlId::RememberButton);
    EXPECT_TRUE(WaitUntil([&] { return program->Text(ControlId::RememberButton) == Cp936(Text::ForgetCaption); }));
    const StoredPassword stored = ReadStoredPassword();
    ASSERT_TRUE(stored.valueExists);
    EXPECT_EQ(stored.type, static_cast<unsigned long>(REG_SZ));
    // Three characters per password byte, then the terminating zero byte.
    ASSERT_EQ(stored.data.size(), 3 * password.size() + 1);
    EXPECT_EQ(stored.data.back(), '\0');
    // Everything before the terminator is hex digits or commas, so the first other character is
    // the terminator itself.
    EXPECT_EQ(stored.data.find_first_not_of("0123456789ABCDEF,"), stored.data.size() - 1);
    // Each byte's field ends with a comma, so the last character before the terminator is one.
    EXPECT_EQ(stored.data[stored.data.size() - 2], ',');
  }
  {
    auto program = Start();
    ASSERT_TRUE(program->started());
    EXPECT_EQ(program->Text(ControlId::PasswordBox), password);
    EXPECT_EQ(program->Text(ControlId::ConfirmationBox), password);
    EXPECT_EQ(program->Text(ControlId::RememberButton), Cp936(Text::ForgetCaption));
    // A click while the caption offers to forget deletes the stored value.
    program->Click(ControlId::RememberButton);
    EXPECT_TRUE(WaitUntil([&] { return program->Text(ControlId::RememberButton) == Cp936(Text::RememberCaption); }));
    const StoredPassword stored = ReadStoredPassword();
    // Forgetting removes only the value; the key stays.
    EXPECT_TRUE(stored.keyExists);
    EXPECT_FALSE(stored.valueExists);
    // Forgetting leaves the typed password in the box.
    EXPECT_EQ(program->Text(ControlId::PasswordBox), password);
  }
  auto program = Start();
  ASSERT_TRUE(program->started());
  // After forgetting, the third start restores nothing.
  EXPECT_EQ(program->Text(ControlId::PasswordBox), "");
  EXPECT_EQ(program->Text(ControlId::RememberButton), Cp936(Text::RememberCaption));
}

// A value an older build stored from another code page's typing: bytes code
// page 936 cannot read. The boxes show what they can, and files are keyed
// with the stored bytes themselves while the box is left as restored.
TEST_F(RememberedPasswordTest, StoredBytesCodePage936CannotReadStillKeyTheFiles) {
  // Two plain letters, then the byte that code page 936 cannot read on its own.
  const std::string storedBytes = "pw\xff";
  {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "software\\qoxtv", &key), ERROR_SUCCESS);
    // The value is written with the same cipher and key text that the test later uses to read the
    // program's value back, and its size includes the terminator.
    const std::string cipher = PasswordCipher::encrypt(storedBytes, PasswordKeyText);
    RegSetValueExA(key, "password", 0, REG_SZ, reinterpret_cast<const BYTE*>(cipher.c_str()),
                   static_cast<DWORD>(cipher.size() + 1));
    RegCloseKey(key);
  }
  const std::vector<std::uint8_t> content = SampleContent(3000, 5);
  ASSERT_TRUE(WriteWholeFile(folder_.File("plain.bin"), content));
  // The quoted file path on the command line fills the path box, so Encrypt has a source.
  auto program = Start("\"" + folder_.File("plain.bin") + "\"");
  ASSERT_TRUE(program->started());
  // The Forget caption shows that the program recognised the stored value at start.
  EXPECT_EQ(program->Text(ControlId::RememberButton), Cp936(Text::ForgetCaption));
  program->Click(ControlId::EncryptButton);
  HWND dialog = program->WaitForSaveDialog();
  ASSERT_NE(dialog, nullptr);
  // The bare name is saved next to the source, which is where the test reads sealed.bin from.
  program->ConfirmSaveDialog(dialog, "sealed.bin");
  const auto box = program->WaitForMessageBox();
  ASSERT_TRUE(box.has_value());
  // An Information box means the job succeeded; if not, its text is streamed.
  EXPECT_EQ(box->icon, BoxIcon::Information) << box->text;
  program->CloseMessageBox(*box);

  // Decrypting with the raw stored bytes succeeds only if encryption used those bytes rather than
  // the box's lossy text.
  EXPECT_EQ(DecryptFileTo(SystemFiles(), folder_.File("sealed.bin"), folder_.File("open.bin"), storedBytes, nullptr),
            DecryptOutcome::Written);
  EXPECT_EQ(ReadWholeFile(folder_.File("open.bin")), content);

  // Remembering again without touching the box keeps the very same bytes.
  program->Click(ControlId::RememberButton);  // forget
  program->Click(ControlId::RememberButton);  // remember
  EXPECT_TRUE(WaitUntil([&] { return program->Text(ControlId::RememberButton) == Cp936(Text::ForgetCaption); }));
  const StoredPassword stored = ReadStoredPassword();
  // Decrypting the new value gives back all three original bytes, the unreadable one included.
  EXPECT_EQ(PasswordCipher::decrypt(stored.data.c_str(), PasswordKeyText), storedBytes);
}

// Code page 936 has no Korean: any other stored form would restore as another
// password, so nothing is stored, the caption stays and the user is told.
TEST_F(RememberedPasswordTest, APasswordCodePage936CannotHoldIsNotRemembered) {
  auto program = Start();
  ASSERT_TRUE(program->started());
  // Korean cannot go through the code page 936 setter, so the text is set as UTF-8.
  program->SetTextUtf8(ControlId::PasswordBox, "한국어 key");
  program->Click(ControlId::RememberButton);
  // Remembering fails with the RememberNotHeld error instead of storing a value.
  ExpectError(*program, Text::RememberNotHeld);
  EXPECT_EQ(program->Text(ControlId::RememberButton), Cp936(Text::RememberCaption));
  EXPECT_FALSE(ReadStoredPassword().valueExists);
}

TEST_F(RememberedPasswordTest, EmptyPasswordIsRememberedAsAnEmptyString) {
  {
    auto program = Start();
    ASSERT_TRUE(program->started());
    // No password was typed, so an empty one is remembered.
    program->Click(ControlId::RememberButton);
    EXPECT_TRUE(WaitUntil([&] { return program->Text(ControlId::RememberButton) == Cp936(Text::ForgetCaption); }));
  }
  const StoredPassword stored = ReadStoredPassword();
  ASSERT_TRUE(stored.valueExists);
  EXPECT_EQ(stored.type, static_cast<unsigned long>(REG_SZ));
  // The empty password is stored as a REG_SZ holding only its terminator, one zero byte.
  EXPECT_EQ(stored.data, std::string(1, '\0'));
  auto program = Start();
  ASSERT_TRUE(program->started());
  // Even an empty stored value counts as remembered, so the next start offers to forget.
  EXPECT_EQ(program->Text(ControlId::RememberButton), Cp936(Text::ForgetCaption));
}

TEST_F(RememberedPasswordTest, ForgettingAValueRemovedMeanwhileJustFlipsTheCaption) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "software\\qoxtv", &key), ERROR_SUCCESS);
  const char cipher[] = "00,";  // any stored text makes the button offer to forget
  // sizeof counts the terminator, so 4 bytes are stored.
  RegSetValueExA(key, "password", 0, REG_SZ, reinterpret_cast<const BYTE*>(cipher), sizeof(cipher));
  RegCloseKey(key);
  auto program = Start();
  ASSERT_TRUE(program->started());
  EXPECT_EQ(program->Text(ControlId::RememberButton), Cp936(Text::ForgetCaption));
  // The key is removed after the program read it at start, so the forget click finds nothing to
  // delete.
  RemoveStoredPasswordKey();
  program->Click(ControlId::RememberButton);
  EXPECT_TRUE(WaitUntil([&] { return program->Text(ControlId::RememberButton) == Cp936(Text::RememberCaption); }));
  // Finding nothing to delete is not an error: the caption flips back and no box appears.
  EXPECT_TRUE(program->NoMessageBox());
}

}  // namespace
}  // namespace zorvanel::ui
