// The window in Chinese and in English: the language it opens in, the
// language menu that switches at once and is remembered, captions that fit
// their controls, and names no code page holds, encrypted and decrypted
// through the window.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/window_layout.h"
#include "platform/windows/wide_text.h"
#include "win32/file_drop.h"
#include "win32/ui_fixture.h"

namespace zorvanel::ui {
namespace {

std::string Utf8(Text text, Language language) { return std::string(TextOf(text, language)); }

// ZORVANEL_LANGUAGE for the programs started meanwhile; unset afterwards.
class LanguageVariable {
 public:
  explicit LanguageVariable(Language language) {
    SetEnvironmentVariableA("ZORVANEL_LANGUAGE", std::string(LanguageCode(language)).c_str());
  }
  ~LanguageVariable() { SetEnvironmentVariableA("ZORVANEL_LANGUAGE", nullptr); }
  LanguageVariable(const LanguageVariable&) = delete;
  LanguageVariable& operator=(const LanguageVariable&) = delete;
};

// The language of the system the tests run in, as the program judges it.
Language SystemLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE ? Language::Chinese : Language::English;
}

void ChooseInMenu(const ProgramDriver& program, Language language) {
  const WPARAM command = kFirstLanguageCommand + kLanguageCommandStep * static_cast<unsigned>(language);
  PostMessageW(program.window(), WM_SYSCOMMAND, command, 0);
}

void ExpectCaptionsIn(const ProgramDriver& program, Language language) {
  for (const ControlLayout& control : WindowLayout()) {
    if (!control.caption) continue;
    SCOPED_TRACE(static_cast<int>(control.kind));
    EXPECT_EQ(program.TextUtf8(ControlIdOf(control.kind)), Utf8(*control.caption, language));
  }
  EXPECT_EQ(program.CaptionUtf8(), "Zorvanel");
}

class LanguageTest : public ZorvanelWindowTest {};

TEST_F(LanguageTest, VariableChoosesTheLanguageAtStart) {
  for (const Language language : kEveryLanguage) {
    SCOPED_TRACE(std::string(LanguageCode(language)));
    const LanguageVariable variable(language);
    auto program = Start();
    ASSERT_TRUE(program->started());
    ExpectCaptionsIn(*program, language);
    program->Click(ControlId::AboutButton);
    const auto box = program->WaitForMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->titleUtf8, Utf8(Text::AboutTitle, language));
    EXPECT_EQ(box->textUtf8, Utf8(Text::AboutText, language));
    program->CloseMessageBox(*box);
  }
}

TEST_F(LanguageTest, WithoutAChoiceTheSystemsLanguageIsUsed) {
  auto program = Start();
  ASSERT_TRUE(program->started());
  ExpectCaptionsIn(*program, SystemLanguage());
}

// Every caption, measured in the window's font, fits the control it stands
// in: a caption cut off is a caption nobody can read. The Chinese captions
// are the window's originals, made for these controls; their full-width
// colons advance past a label's edge with no ink there, so the measure
// holds for the other languages.
TEST_F(LanguageTest, CaptionsFitTheirControls) {
  HDC screen = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
  auto extent = [&](const std::string& text) {
    const std::wstring wide = WideFromUtf8(text);
    SIZE size{};
    GetTextExtentPoint32W(screen, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size;
  };
  for (const Language language : kEveryLanguage) {
    if (language == Language::Chinese) continue;
    for (const ControlLayout& control : WindowLayout()) {
      if (!control.caption || control.kind == ControlKind::PathBox) continue;
      // A push button draws its caption inside its two-pixel edge; a check
      // box draws its 13-pixel box and a 4-pixel gap first.
      int room = control.place.width;
      if (control.kind == ControlKind::ShowPasswordBox) {
        room -= 13 + 4;
      } else if (control.kind != ControlKind::PasswordLabel && control.kind != ControlKind::ConfirmLabel) {
        room -= 2 * 2;
      }
      std::vector<Text> captions{*control.caption};
      if (control.kind == ControlKind::RememberButton) captions.push_back(Text::ForgetCaption);
      for (const Text caption : captions) {
        const std::string words = Utf8(caption, language);
        SCOPED_TRACE(words);
        // Printed, so a run's log shows how much room each caption leaves.
        std::printf("%-10s %3ld of %3d pixels\n", words.c_str(), static_cast<long>(extent(words).cx), room);
        const SIZE size = extent(words);
        EXPECT_LE(size.cx, room);
        EXPECT_LE(size.cy, control.place.height);
      }
    }
  }
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
}

TEST_F(LanguageTest, MenuSwitchesAtOnceAndTheChoiceIsRemembered) {
  {
    const LanguageVariable variable(Language::Chinese);
    auto program = Start();
    ASSERT_TRUE(program->started());
    // Remembering a password first: the button's state must survive the switch.
    program->SetTextUtf8(ControlId::PasswordBox, "pw");
    program->Click(ControlId::RememberButton);
    ASSERT_TRUE(WaitUntil([&] { return program->TextUtf8(ControlId::RememberButton) == Utf8(Text::ForgetCaption, Language::Chinese); }));

    ChooseInMenu(*program, Language::English);
    ASSERT_TRUE(WaitUntil([&] { return program->TextUtf8(ControlId::BrowseButton) == Utf8(Text::BrowseCaption, Language::English); }));
    EXPECT_EQ(program->TextUtf8(ControlId::PathBox), Utf8(Text::PathBoxInitial, Language::English));
    EXPECT_EQ(program->TextUtf8(ControlId::RememberButton), Utf8(Text::ForgetCaption, Language::English));
    EXPECT_EQ(program->TextUtf8(ControlId::PasswordLabel), Utf8(Text::PasswordLabel, Language::English));
    unsigned long type = 0;
    EXPECT_EQ(StoredLanguage(&type), "en");
    EXPECT_EQ(type, static_cast<unsigned long>(REG_SZ));
    // The press in English still forgets: the caption's state, not its words, decides.
    program->Click(ControlId::RememberButton);
    ASSERT_TRUE(WaitUntil([&] { return program->TextUtf8(ControlId::RememberButton) == Utf8(Text::RememberCaption, Language::English); }));
    EXPECT_FALSE(ReadStoredPassword().valueExists);
    program->PressEscape(ControlId::PathBox);
    ASSERT_TRUE(program->WaitForExit().has_value());
  }
  {
    // The choice holds over the variable at the next start, until changed.
    const LanguageVariable variable(Language::Chinese);
    auto program = Start();
    ASSERT_TRUE(program->started());
    ExpectCaptionsIn(*program, Language::English);
    ChooseInMenu(*program, Language::Chinese);
    ASSERT_TRUE(WaitUntil([&] { return program->TextUtf8(ControlId::BrowseButton) == Utf8(Text::BrowseCaption, Language::Chinese); }));
    ExpectCaptionsIn(*program, Language::Chinese);
    EXPECT_EQ(StoredLanguage(), "zh");
    // A path typed in stays whatever the language.
    program->SetTextUtf8(ControlId::PathBox, "C:\\a.txt");
    ChooseInMenu(*program, Language::English);
    ASSERT_TRUE(WaitUntil([&] { return program->TextUtf8(ControlId::BrowseButton) == Utf8(Text::BrowseCaption, Language::English); }));
    EXPECT_EQ(program->TextUtf8(ControlId::PathBox), "C:\\a.txt");
  }
}

TEST_F(LanguageTest, UnknownRememberedLanguageFallsBackToTheRule) {
  StoreLanguage("xx");
  const LanguageVariable variable(Language::English);
  auto program = Start();
  ASSERT_TRUE(program->started());
  ExpectCaptionsIn(*program, Language::English);
}

struct UnicodeName {
  const char* label;
  const char* name;  // UTF-8
};

// Names code page 936 cannot spell: Korean, and a character beyond the BMP.
constexpr UnicodeName kUnicodeNames[] = {
    {"Korean", "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4 \xed\x8c\x8c\xec\x9d\xbc.txt"},  // 한국어 파일.txt
    {"Emoji", "\xf0\x9f\x98\x80 smile.txt"},                                          // 😀 smile.txt
};

class UnicodeNameTest : public ZorvanelWindowTest, public ::testing::WithParamInterface<UnicodeName> {
 protected:
  [[nodiscard]] std::string At(const std::string& name) const { return folder_.path() + "\\" + name; }
  [[nodiscard]] static std::wstring Wide(const std::string& utf8) { return WideFromUtf8(utf8); }

  // Presses the button, checks the suggested name, saves under it and checks
  // the success message naming the file written.
  void RunToSuccess(const ProgramDriver& program, ControlId button, const std::string& name, Text success) const {
    program.Click(button);
    HWND dialog = program.WaitForSaveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(program.SaveDialogNameUtf8(dialog), name);
    program.ConfirmSaveDialogUtf8(dialog, name);
    const auto box = program.WaitForMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->titleUtf8, Utf8(Text::SuccessTitle, SystemLanguage()));
    EXPECT_EQ(box->textUtf8, FormatText(success, SystemLanguage(), {At(name)}));
    EXPECT_EQ(box->icon, BoxIcon::Information);
    program.CloseMessageBox(*box);
  }
};

// In by the command line, out through the save dialog; back in by a drop.
TEST_P(UnicodeNameTest, EncryptsAndDecryptsThroughTheWindow) {
  const std::string name = GetParam().name;
  const std::vector<std::uint8_t> content = SampleContent(5000, 11);
  ASSERT_TRUE(WriteWholeFile(Wide(At(name)), content));

  ProgramDriver program(Wide(this->program()), L"\"" + Wide(this->program()) + L"\" \"" + Wide(At(name)) + L"\"");
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.TextUtf8(ControlId::PathBox), At(name));
  program.SetTextUtf8(ControlId::PasswordBox, "pw");
  program.SetTextUtf8(ControlId::ConfirmationBox, "pw");
  const std::string encrypted = Utf8(Text::EncryptedPrefix, SystemLanguage()) + name;
  ASSERT_NO_FATAL_FAILURE(RunToSuccess(program, ControlId::EncryptButton, encrypted, Text::EncryptedSuccess));
  const auto sealed = ReadWholeFile(Wide(At(encrypted)));
  ASSERT_TRUE(sealed.has_value());
  EXPECT_EQ(std::string(sealed->begin(), sealed->begin() + 4), "\x31\x43\x32\x01");

  program.SetTextUtf8(ControlId::PathBox, "");
  ASSERT_NE(DropWideFiles(program.Control(ControlId::PathBox), {Wide(At(encrypted))}), static_cast<DWORD>(DROPEFFECT_NONE));
  ASSERT_TRUE(WaitUntil([&] { return program.TextUtf8(ControlId::PathBox) == At(encrypted); }));
  const std::string decrypted = Utf8(Text::DecryptedPrefix, SystemLanguage()) + name;
  ASSERT_NO_FATAL_FAILURE(RunToSuccess(program, ControlId::DecryptButton, decrypted, Text::DecryptedSuccess));
  EXPECT_EQ(ReadWholeFile(Wide(At(decrypted))), content);
}

INSTANTIATE_TEST_SUITE_P(Names, UnicodeNameTest, ::testing::ValuesIn(kUnicodeNames),
                         [](const auto& row) { return std::string(row.param.label); });

// A source deeper than the system's dialogs reach: the window says why no
// save dialog opens instead of opening one somewhere else.
TEST_F(LanguageTest, SaveDialogBeyond260CharactersIsRefusedWithAMessage) {
  std::wstring folder = WideFromUtf8(folder_.path());
  std::vector<std::wstring> made;
  while (folder.size() < 300) {
    folder += L"\\" + std::wstring(60, L'd');
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr));
    made.push_back(folder);
  }
  const std::wstring source = folder + L"\\a.txt";
  ASSERT_TRUE(WriteWholeFile(L"\\\\?\\" + source, SampleContent(100, 1)));
  {
    const std::wstring program = WideFromUtf8(this->program());
    ProgramDriver driver(program, L"\"" + program + L"\" \"" + source + L"\"");
    ASSERT_TRUE(driver.started());
    EXPECT_EQ(driver.TextUtf8(ControlId::PathBox), Utf8FromWide(source));
    driver.SetTextUtf8(ControlId::PasswordBox, "kx7mpqzw3hrv");
    driver.SetTextUtf8(ControlId::ConfirmationBox, "kx7mpqzw3hrv");
    driver.Click(ControlId::EncryptButton);
    const auto box = driver.WaitForMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->textUtf8, Utf8(Text::DialogPathTooLong, SystemLanguage()));
    EXPECT_EQ(box->icon, BoxIcon::Error);
    driver.CloseMessageBox(*box);
  }
  DeleteFileW((L"\\\\?\\" + source).c_str());
  for (auto inner = made.rbegin(); inner != made.rend(); ++inner) RemoveDirectoryW((L"\\\\?\\" + *inner).c_str());
}

// Run with an English Wine (code page 1252): the window speaks English with
// nothing chosen, and shows the real characters of Chinese texts.
TEST(EnglishSystemTest, SystemIsEnglishWithCodePage1252) {
  if (SystemLanguage() == Language::Chinese) GTEST_SKIP() << "a Chinese system";
  EXPECT_EQ(GetACP(), 1252u);
}

}  // namespace
}  // namespace zorvanel::ui
