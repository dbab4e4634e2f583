// The window as it opens: place, size, order, controls, texts, resources,
// and the path taken from the command line.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/window_layout.h"
#include "win32/ui_fixture.h"

namespace zorvanel::ui {
namespace {

TEST(UiEnvironmentTest, WineRunsWithTheChineseAnsiCodePage) { EXPECT_EQ(GetACP(), 936u); }

class StartUpTest : public ZorvanelWindowTest {};

TEST_F(StartUpTest, OpensCentredOnTopOffTheTaskbar) {
  auto program = Start();
  ASSERT_TRUE(program->started());
  // 282 x 171 at 96 dpi, frame included, centred.
  RECT outer{};
  GetWindowRect(program->window(), &outer);
  EXPECT_EQ(outer.right - outer.left, kOuterSize.width);
  EXPECT_EQ(outer.bottom - outer.top, kOuterSize.height);
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - kOuterSize.width) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - kOuterSize.height) / 2);
  EXPECT_TRUE(program->IsTopmost());
  EXPECT_EQ(program->Caption(), "Zorvanel");

  // An owned window gets no taskbar button; its owner is never shown.
  HWND owner = GetWindow(program->window(), GW_OWNER);
  ASSERT_NE(owner, nullptr);
  EXPECT_FALSE(IsWindowVisible(owner));

  const LONG style = GetWindowLongA(program->window(), GWL_STYLE);
  EXPECT_NE(style & WS_THICKFRAME, 0);
  EXPECT_NE(style & WS_MINIMIZEBOX, 0);
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
}

// The window class each kind of control is made of.
const char* ClassNameOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::PathBox:
    case ControlKind::PasswordBox:
    case ControlKind::ConfirmationBox:
      return "Edit";
    case ControlKind::PasswordLabel:
    case ControlKind::ConfirmLabel:
      return "Static";
    default:
      return "Button";
  }
}

TEST_F(StartUpTest, ControlsSitAtTheirPlacesWithTheirInitialStates) {
  auto program = Start();
  ASSERT_TRUE(program->started());
  // Every control of the window layout, where the layout puts it, showing its
  // caption or nothing.
  for (const ControlLayout& expected : WindowLayout()) {
    const ControlId id = ControlIdOf(expected.kind);
    SCOPED_TRACE(static_cast<int>(id));
    HWND control = program->Control(id);
    ASSERT_NE(control, nullptr);
    RECT area{};
    GetWindowRect(control, &area);
    MapWindowPoints(nullptr, program->window(), reinterpret_cast<POINT*>(&area), 2);
    EXPECT_EQ(area.left, expected.place.x);
    EXPECT_EQ(area.top, expected.place.y);
    EXPECT_EQ(area.right - area.left, expected.place.width);
    EXPECT_EQ(area.bottom - area.top, expected.place.height);
    char className[32] = {};
    GetClassNameA(control, className, sizeof(className));
    EXPECT_STRCASEEQ(className, ClassNameOf(expected.kind));
    EXPECT_TRUE(IsWindowVisible(control));
    EXPECT_TRUE(IsWindowEnabled(control));
    EXPECT_EQ(program->Text(id), expected.caption ? Cp936(*expected.caption) : std::string());
  }

  EXPECT_TRUE(program->IsChecked(ControlId::AlwaysOnTopBox));
  EXPECT_FALSE(program->IsChecked(ControlId::ShowPasswordBox));
  for (ControlId box : {ControlId::PasswordBox, ControlId::ConfirmationBox}) {
    EXPECT_EQ(SendMessageA(program->Control(box), EM_GETPASSWORDCHAR, 0, 0), '*');
  }
  EXPECT_EQ(SendMessageA(program->Control(ControlId::PathBox), EM_GETPASSWORDCHAR, 0, 0), 0);

  // 选择框2 is a check box drawn as a button that stays pressed.
  const LONG toggle = GetWindowLongA(program->Control(ControlId::AlwaysOnTopBox), GWL_STYLE);
  EXPECT_EQ(toggle & BS_TYPEMASK, BS_AUTOCHECKBOX);
  EXPECT_NE(toggle & BS_PUSHLIKE, 0);
  // A 32-pixel label that wraps shows only its first CJK glyph.
  for (ControlId label : {ControlId::PasswordLabel, ControlId::ConfirmLabel}) {
    EXPECT_EQ(GetWindowLongA(program->Control(label), GWL_STYLE) & SS_TYPEMASK, SS_LEFTNOWORDWRAP);
  }
}

TEST_F(StartUpTest, ProgramFileCarriesIconVersionAndManifest) {
  HMODULE image = LoadLibraryExA(program().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(image, nullptr);

  // The icon: 16, 32 and 48 px images and those of the small and large icon
  // at 125, 150 and 200 %, each in 32-bit colour; 256 px (0 in the directory)
  // for the shell's largest views.
  std::vector<int> sizes;
  EnumResourceNamesA(
      image, MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */,
      [](HMODULE module, LPCSTR type, LPSTR name, LONG_PTR found) -> BOOL {
        HRSRC group = FindResourceA(module, name, type);
        const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
        const WORD count = *reinterpret_cast<const WORD*>(directory + 4);
        for (WORD i = 0; i < count; ++i) {
          const BYTE* entry = directory + 6 + 14 * i;
          const WORD bitCount = *reinterpret_cast<const WORD*>(entry + 6);
          if (bitCount == 32) reinterpret_cast<std::vector<int>*>(found)->push_back(entry[0]);
        }
        return FALSE;  // the first icon is the program's
      },
      reinterpret_cast<LONG_PTR>(&sizes));
  EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 0}));

  HRSRC manifest = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_NE(manifest, nullptr);
  const std::string manifestText(static_cast<const char*>(LockResource(LoadResource(image, manifest))),
                                 SizeofResource(image, manifest));
  EXPECT_NE(manifestText.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos)
      << manifestText;
  // Drawn at each monitor's DPI: per monitor v2 where the system knows it,
  // per monitor (8.1) or the system's DPI (Vista to 8) before.
  EXPECT_NE(manifestText.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos) << manifestText;
  EXPECT_NE(manifestText.find(">true/pm</dpiAware>"), std::string::npos) << manifestText;
  EXPECT_NE(manifestText.find("xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\""), std::string::npos);
  FreeLibrary(image);

  DWORD ignored = 0;
  std::vector<char> version(GetFileVersionInfoSizeA(program().c_str(), &ignored));
  ASSERT_FALSE(version.empty());
  ASSERT_TRUE(GetFileVersionInfoA(program().c_str(), 0, static_cast<DWORD>(version.size()), version.data()));
  auto value = [&](const char* name) {
    char* text = nullptr;
    UINT length = 0;
    const std::string query = std::string("\\StringFileInfo\\080403a8\\") + name;
    if (!VerQueryValueA(version.data(), query.c_str(), reinterpret_cast<void**>(&text), &length)) return std::string();
    return std::string(text);
  };
  EXPECT_EQ(value("FileDescription"), "\xbf\xc9\xbc\xd3\xc3\xdc\xc8\xce\xd2\xe2\xce\xc4\xbc\xfe");  // 可加密任意文件
  EXPECT_EQ(value("FileVersion"), "1.0.0.0");
  EXPECT_EQ(value("ProductVersion"), "1.0.0.0");
  EXPECT_EQ(value("ProductName"), "Zorvanel");
  // An English block beside it, for the shell of an English Windows.
  wchar_t* english = nullptr;
  UINT englishLength = 0;
  ASSERT_TRUE(VerQueryValueW(version.data(), L"\\StringFileInfo\\040904b0\\FileDescription",
                             reinterpret_cast<void**>(&english), &englishLength));
  EXPECT_EQ(std::wstring(english), L"Encrypts any file");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(version.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
}

struct CommandLineCase {
  const char* name;
  const char* arguments;  // after the quoted program path and a space
  const char* pathBox;    // nullptr: the initial text stays
};

class CommandLineTest : public ZorvanelWindowTest, public ::testing::WithParamInterface<CommandLineCase> {};

constexpr CommandLineCase kCommandLines[] = {
    {"NoArgument", "", nullptr},
    {"QuotedPathWithSpaces", "\"D:\\My Files\\a b.txt\"", "D:\\My Files\\a b.txt"},
    // Several arguments (several files sent to the program) become one path per line.
    {"QuotedPathAndAWord", "\"D:\\My Files\\a b.txt\" x", "D:\\My Files\\a b.txt\r\nx\r\n"},
    {"UnquotedPathSplitsAtTheSpace", "D:\\My Files\\a.txt", "D:\\My\r\nFiles\\a.txt\r\n"},
    {"EmptyQuotedFirstArgument", "\"\" D:\\a.txt", nullptr},
    {"RelativeName", "report.txt", "report.txt"},
    // 测试\ : the second byte of 试 is not a separator.
    {"ChineseName", "\"C:\\\xb2\xe2\xca\xd4\\\xca\xd4.txt\"", "C:\\\xb2\xe2\xca\xd4\\\xca\xd4.txt"},
};

TEST_P(CommandLineTest, ArgumentsBecomeThePaths) {
  auto program = Start(GetParam().arguments);
  ASSERT_TRUE(program->started());
  const std::string expected = GetParam().pathBox != nullptr ? GetParam().pathBox : Cp936(Text::PathBoxInitial);
  EXPECT_EQ(program->Text(ControlId::PathBox), expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineTest, ::testing::ValuesIn(kCommandLines),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(StartUpTest, ProgramNameWithoutQuotesIsSkippedToTheFirstSpace) {
  // The program's folder is the current folder, so the bare name starts it;
  // the test's own folder comes back afterwards, for the tests that follow.
  std::array<char, MAX_PATH> ownFolder{};
  GetCurrentDirectoryA(MAX_PATH, ownFolder.data());
  SetCurrentDirectoryA(folder_.path().c_str());
  auto program = StartWithLine("Zorvanel.exe D:\\My Files\\a.txt");
  SetCurrentDirectoryA(ownFolder.data());
  ASSERT_TRUE(program->started());
  EXPECT_EQ(program->Text(ControlId::PathBox), "D:\\My\r\nFiles\\a.txt\r\n");
}

TEST_F(StartUpTest, LineEndingInALeadByteStillStarts) {
  auto program = Start("abc\xb2");
  ASSERT_TRUE(program->started());
  EXPECT_EQ(program->Text(ControlId::PathBox), "abc");
}

TEST_F(StartUpTest, EscapeWithShiftHeldLeavesTheWindowOpenAndAloneClosesIt) {
  auto program = Start();
  ASSERT_TRUE(program->started());
  SetForegroundWindow(program->window());
  TypeKeys({{VK_SHIFT, 0}, {VK_ESCAPE, 0}, {VK_ESCAPE, KEYEVENTF_KEYUP}, {VK_SHIFT, KEYEVENTF_KEYUP}});
  // Give a wrong close every chance to happen before looking.
  EXPECT_FALSE(WaitUntil([&] { return !IsWindow(program->window()); }, std::chrono::seconds(2)));
  TypeKeys({{VK_ESCAPE, 0}, {VK_ESCAPE, KEYEVENTF_KEYUP}});
  const auto code = program->WaitForExit();
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0u);
}

TEST_F(StartUpTest, EscapeFromAnyControlClosesWithExitCodeZero) {
  for (ControlId focus : {ControlId::PathBox, ControlId::PasswordBox, ControlId::AboutButton}) {
    SCOPED_TRACE(static_cast<int>(focus));
    auto program = Start();
    ASSERT_TRUE(program->started());
    program->PressEscape(focus);
    const auto code = program->WaitForExit();
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
  }
}

}  // namespace
}  // namespace zorvanel::ui
