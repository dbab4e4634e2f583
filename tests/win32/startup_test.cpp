// The window as it opens: place, size, order, controls, texts, resources,
// and the path taken from the command line.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "win32/ui_fixture.h"

namespace zorvanel::ui {
namespace {

TEST(UiEnvironmentTest, WineRunsWithTheChineseAnsiCodePage) { EXPECT_EQ(GetACP(), 936u); }

class StartUpTest : public ZorvanelWindowTest {};

TEST_F(StartUpTest, OpensCentredOnTopOffTheTaskbar) {
  auto program = Start();
  ASSERT_TRUE(program->started());
  RECT outer{};
  GetWindowRect(program->window(), &outer);
  EXPECT_EQ(outer.right - outer.left, 282);
  EXPECT_EQ(outer.bottom - outer.top, 171);
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 282) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 171) / 2);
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

TEST_F(StartUpTest, ControlsSitAtTheirPlacesWithTheirInitialStates) {
  struct Place {
    ControlId id;
    int x, y, width, height;
    const char* className;
  };
  constexpr Place kPlaces[] = {
      {ControlId::PathBox, 8, 8, 260, 20, "Edit"},
      {ControlId::BrowseButton, 8, 32, 50, 20, "Button"},
      {ControlId::EncryptButton, 60, 32, 50, 20, "Button"},
      {ControlId::DecryptButton, 113, 32, 50, 20, "Button"},
      {ControlId::AlwaysOnTopBox, 166, 32, 50, 20, "Button"},
      {ControlId::AboutButton, 219, 32, 50, 20, "Button"},
      {ControlId::GroupFrame, 8, 53, 262, 79, "Button"},
      {ControlId::PasswordLabel, 15, 74, 32, 16, "Static"},
      {ControlId::PasswordBox, 48, 72, 144, 20, "Edit"},
      {ControlId::ShowPasswordBox, 199, 71, 68, 24, "Button"},
      {ControlId::ConfirmLabel, 16, 102, 32, 16, "Static"},
      {ControlId::ConfirmationBox, 48, 99, 144, 20, "Edit"},
      {ControlId::RememberButton, 200, 99, 64, 20, "Button"},
  };
  auto program = Start();
  ASSERT_TRUE(program->started());
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(static_cast<int>(place.id));
    HWND control = program->Control(place.id);
    ASSERT_NE(control, nullptr);
    RECT area{};
    GetWindowRect(control, &area);
    MapWindowPoints(nullptr, program->window(), reinterpret_cast<POINT*>(&area), 2);
    EXPECT_EQ(area.left, place.x);
    EXPECT_EQ(area.top, place.y);
    EXPECT_EQ(area.right - area.left, place.width);
    EXPECT_EQ(area.bottom - area.top, place.height);
    char className[32] = {};
    GetClassNameA(control, className, sizeof(className));
    EXPECT_STRCASEEQ(className, place.className);
    EXPECT_TRUE(IsWindowVisible(control));
    EXPECT_TRUE(IsWindowEnabled(control));
  }

  EXPECT_EQ(program->Text(ControlId::PathBox), Cp936(Text::PathBoxInitial));
  EXPECT_EQ(program->Text(ControlId::PasswordBox), "");
  EXPECT_EQ(program->Text(ControlId::ConfirmationBox), "");
  EXPECT_EQ(program->Text(ControlId::RememberButton), Cp936(Text::RememberCaption));
  EXPECT_EQ(program->Text(ControlId::BrowseButton), "\xd1\xa1\xd4\xf1");            // 选择
  EXPECT_EQ(program->Text(ControlId::EncryptButton), "\xbc\xd3\xc3\xdc");           // 加密
  EXPECT_EQ(program->Text(ControlId::DecryptButton), "\xbd\xe2\xc3\xdc");           // 解密
  EXPECT_EQ(program->Text(ControlId::AlwaysOnTopBox), "\xd6\xc3\xb6\xa5");          // 置顶
  EXPECT_EQ(program->Text(ControlId::AboutButton), "\xb9\xd8\xd3\xda");             // 关于
  EXPECT_EQ(program->Text(ControlId::PasswordLabel), "\xc3\xdc\xc2\xeb\xa3\xba");   // 密码：
  EXPECT_EQ(program->Text(ControlId::ConfirmLabel), "\xc8\xb7\xc8\xcf\xa3\xba");    // 确认：
  EXPECT_EQ(program->Text(ControlId::ShowPasswordBox), "\xb2\xe9\xbf\xb4\xc3\xdc\xc2\xeb");  // 查看密码
  EXPECT_EQ(program->Text(ControlId::GroupFrame), "");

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

  // The icon: 16, 32 and 48 px images, each in 32-bit colour.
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
  EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));

  HRSRC manifest = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_NE(manifest, nullptr);
  const std::string manifestText(static_cast<const char*>(LockResource(LoadResource(image, manifest))),
                                 SizeofResource(image, manifest));
  EXPECT_NE(manifestText.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos)
      << manifestText;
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
  // The program's folder is the current folder, so the bare name starts it.
  SetCurrentDirectoryA(folder_.path().c_str());
  auto program = StartWithLine("Zorvanel.exe D:\\My Files\\a.txt");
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
