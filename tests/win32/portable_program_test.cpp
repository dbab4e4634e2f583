// The portable program: with the marker file beside it, the remembered
// password and language live in files in its folder and nothing is written under
// HKEY_CURRENT_USER "software\qoxtv"; without the marker the registry keeps it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/win32/folder_user_store.h"
#include "app/win32/user_store_choice.h"
#include "password/password_cipher.h"
#include "password/password_store.h"
#include "win32/ui_fixture.h"

namespace zorvanel::ui {
namespace {

// Writes the marker into folder_ after the base setup and before any test calls Start, so every
// program these tests start finds the marker beside it; a failed write stops the test.
class PortableProgramTest : public ZorvanelWindowTest {
 protected:
  void SetUp() override {
    ZorvanelWindowTest::SetUp();
    ASSERT_TRUE(WriteWholeFile(folder_.File(kPortableMarkerFileName), Bytes("portable\r\n")));
  }

  [[nodiscard]] std::string StoreFile() const { return folder_.File(kPortablePasswordFileName); }
  // A missing file reads as "(no file)", so a failed comparison names the absence in its message
  // instead of showing an empty string.
  [[nodiscard]] std::string StoredText() const {
    const auto bytes = ReadWholeFile(StoreFile());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(no file)");
  }

  // Both the key and the value are checked, so the test also fails if the program creates only the
  // key.
  static void ExpectNoRegistryKey() {
    const StoredPassword stored = ReadStoredPassword();
    EXPECT_FALSE(stored.keyExists);
    EXPECT_FALSE(stored.valueExists);
  }
};

TEST_F(PortableProgramTest, KeepsTheLanguageChoiceInItsFolder) {
  const auto englishBrowse = std::string(TextOf(Text::BrowseCaption, Language::English));
  {
    auto program = Start();
    ASSERT_TRUE(program->started());
    // The menu command is computed from the language's index: English picks the item
    // kLanguageCommandStep times that index past the first. It is posted and handled later, hence
    // the waits below.
    PostMessageW(program->window(), WM_SYSCOMMAND,
                 kFirstLanguageCommand + kLanguageCommandStep * static_cast<unsigned>(Language::English), 0);
    EXPECT_TRUE(WaitUntil([&] { return program->TextUtf8(ControlId::BrowseButton) == englishBrowse; }));
    // The language file must hold exactly these two bytes, with no terminator or line end.
    EXPECT_TRUE(WaitUntil([&] { return ReadWholeFile(folder_.File(kPortableLanguageFileName)) == Bytes("en"); }));
    ExpectNoRegistryKey();
  }
  // Leaving the block destroyed the first driver, which ends a still-running process, so this
  // start sees only what the first run left on disk.
  auto program = Start();
  ASSERT_TRUE(program->started());
  EXPECT_EQ(program->TextUtf8(ControlId::BrowseButton), englishBrowse);
}

TEST_F(PortableProgramTest, RemembersInItsFolderRestoresAtTheNextStartAndForgets) {
  const std::string password = "\xc3\xdc\xc2\xeb" "a1";  // 密码a1
  {
    auto program = Start();
    ASSERT_TRUE(program->started());
    EXPECT_EQ(program->Text(ControlId::RememberButton), Cp936(Text::RememberCaption));
    program->SetText(ControlId::PasswordBox, password);
    program->Click(ControlId::RememberButton);
    EXPECT_TRUE(WaitUntil([&] { return program->Text(ControlId::RememberButton) == Cp936(Text::ForgetCaption); }));
    EXPECT_TRUE(program->NoMessageBox());
    // The very text the registry value would hold, without its terminator.
    EXPECT_EQ(StoredText(), PasswordCipher::encrypt(password, PasswordKeyText));
    // No file with the .new suffix may be left beside the store once remembering has finished.
    EXPECT_FALSE(FileExists(StoreFile() + ".new"));
    ExpectNoRegistryKey();
  }
  {
    auto program = Start();
    ASSERT_TRUE(program->started());
    // Both the password box and the confirmation box are refilled from the file.
    EXPECT_EQ(program->Text(ControlId::PasswordBox), password);
    EXPECT_EQ(program->Text(ControlId::ConfirmationBox), password);
    EXPECT_EQ(program->Text(ControlId::RememberButton), Cp936(Text::ForgetCaption));
    program->Click(ControlId::RememberButton);
    EXPECT_TRUE(WaitUntil([&] { return program->Text(ControlId::RememberButton) == Cp936(Text::RememberCaption); }));
    // Forgetting removes the file itself, not just its contents.
    EXPECT_FALSE(FileExists(StoreFile()));
    ExpectNoRegistryKey();
  }
  auto program = Start();
  ASSERT_TRUE(program->started());
  EXPECT_EQ(program->Text(ControlId::PasswordBox), "");
  EXPECT_EQ(program->Text(ControlId::RememberButton), Cp936(Text::RememberCaption));
  ExpectNoRegistryKey();
}

TEST_F(PortableProgramTest, ARememberedRegistryValueIsNeitherReadNorTouched) {
  HKEY key = nullptr;
  // A registry value is planted before the first start; the program must neither restore it nor
  // change it while remembering and forgetting.
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "software\\qoxtv", &key), ERROR_SUCCESS);
  const char cipher[] = "66,";
  // sizeof counts the terminating NUL, so the stored value includes it.
  RegSetValueExA(key, "password", 0, REG_SZ, reinterpret_cast<const BYTE*>(cipher), sizeof(cipher));
  RegCloseKey(key);
  {
    auto program = Start();
    ASSERT_TRUE(program->started());
    EXPECT_EQ(program->Text(ControlId::PasswordBox), "");
    EXPECT_EQ(program->Text(ControlId::RememberButton), Cp936(Text::RememberCaption));
    program->SetText(ControlId::PasswordBox, "stick");
    program->Click(ControlId::RememberButton);
    EXPECT_TRUE(WaitUntil([&] { return program->Text(ControlId::RememberButton) == Cp936(Text::ForgetCaption); }));
    program->Click(ControlId::RememberButton);
    EXPECT_TRUE(WaitUntil([&] { return program->Text(ControlId::RememberButton) == Cp936(Text::RememberCaption); }));
  }
  const StoredPassword stored = ReadStoredPassword();
  ASSERT_TRUE(stored.valueExists);
  // After a remember and a forget, the value still matches byte for byte, terminator included.
  EXPECT_EQ(stored.data, std::string(cipher, sizeof(cipher)));
}

TEST_F(PortableProgramTest, AStoreThatCannotBeWrittenIsReportedAndTheCaptionStays) {
  // Wine lets the program write into a folder whatever its read-only
  // attribute says, so the write is made to fail another way: a folder holds
  // the store file's name, and no file can replace a folder.
  ASSERT_TRUE(CreateDirectoryA(StoreFile().c_str(), nullptr));
  auto program = Start();
  ASSERT_TRUE(program->started());
  EXPECT_EQ(program->Text(ControlId::RememberButton), Cp936(Text::RememberCaption));
  program->SetText(ControlId::PasswordBox, "stick");
  program->Click(ControlId::RememberButton);
  // The not-saved report must show; afterwards the button still offers to remember, and neither a
  // .new file nor a registry key is left.
  ExpectError(*program, Text::RememberNotSaved);
  EXPECT_EQ(program->Text(ControlId::RememberButton), Cp936(Text::RememberCaption));
  EXPECT_FALSE(FileExists(StoreFile() + ".new"));
  ExpectNoRegistryKey();
}

// The base fixture alone: no marker is written, so the program keeps the password in the registry.
class MarkerlessProgramTest : public ZorvanelWindowTest {};

TEST_F(MarkerlessProgramTest, WithoutTheMarkerTheRegistryKeepsThePasswordAndTheFolderNothing) {
  auto program = Start();
  ASSERT_TRUE(program->started());
  program->SetText(ControlId::PasswordBox, "home");
  program->Click(ControlId::RememberButton);
  EXPECT_TRUE(WaitUntil([&] { return program->Text(ControlId::RememberButton) == Cp936(Text::ForgetCaption); }));
  const StoredPassword stored = ReadStoredPassword();
  ASSERT_TRUE(stored.valueExists);
  // Unlike the folder file, the registry value holds the same cipher text followed by one NUL.
  EXPECT_EQ(stored.data, PasswordCipher::encrypt("home", PasswordKeyText) + std::string(1, '\0'));
  EXPECT_FALSE(FileExists(folder_.File(kPortablePasswordFileName)));
}

}  // namespace
}  // namespace zorvanel::ui
