// Several queued files in the real Windows program: hovering over the path
// box shows a tooltip with their count and each file on its own line, in the
// window's language; the box's text, the list the jobs read, stays as it is.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/wide_text.h"
#include "win32/mouse.h"
#include "win32/screen_picture.h"
#include "win32/ui_fixture.h"

namespace zorvanel::ui {
namespace {

const std::string kChineseName = "\xb2\xe2\xca\xd4\xce\xc4\xbc\xfe.txt";  // 测试文件.txt

std::string Utf8FromCodePage936(const std::string& bytes) {
  std::wstring wide(bytes.size(), L'\0');
  const int count = MultiByteToWideChar(936, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                                        static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(count));
  return Utf8FromWide(wide);
}

// The text of the program's tooltip shown now, in UTF-8; empty when none shows.
std::string ShownTooltip(DWORD processId) {
  struct Search {
    DWORD processId;
    std::string text;
  } search{processId, {}};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(parameter);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (owner != s.processId || lstrcmpiW(name, L"tooltips_class32") != 0 || !IsWindowVisible(window)) {
          return TRUE;
        }
        const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
        s.text = Utf8FromWide(text);
        return s.text.empty();
      },
      reinterpret_cast<LPARAM>(&search));
  return search.text;
}

// Moves the mouse off the path box and back onto it, then waits for a tooltip.
std::string HoverOverPathBox(const ProgramDriver& program, std::chrono::milliseconds limit) {
  const POINT box = CentreOf(program.Control(ControlId::PathBox));
  MoveMouseTo({box.x, box.y + 200});
  WaitUntil([&] { return ShownTooltip(program.processId()).empty(); }, std::chrono::seconds(2));
  MoveMouseTo(box);
  MoveMouseTo({box.x + 1, box.y});
  std::string shown;
  WaitUntil([&] { return !(shown = ShownTooltip(program.processId())).empty(); }, limit);
  return shown;
}

void ChooseInMenu(const ProgramDriver& program, Language language) {
  const WPARAM command = kFirstLanguageCommand + kLanguageCommandStep * static_cast<unsigned>(language);
  PostMessageW(program.window(), WM_SYSCOMMAND, command, 0);
}

class QueuedFilesTest : public ZorvanelWindowTest {
 protected:
  void TearDown() override {
    ParkMouse();
    ZorvanelWindowTest::TearDown();
  }
};

TEST_F(QueuedFilesTest, TooltipListsEachFileAndTheirCountAndTheBoxKeepsItsText) {
  const std::vector<std::string> paths = {folder_.File(kChineseName), folder_.File("b.bin"), folder_.File("big.bin")};
  for (const std::string& path : paths) ASSERT_TRUE(WriteWholeFile(path, SampleContent(100, 1)));
  auto program = Start("\"" + paths[0] + "\" \"" + paths[1] + "\" \"" + paths[2] + "\"");
  ASSERT_TRUE(program->started());
  const std::string given = paths[0] + "\r\n" + paths[1] + "\r\n" + paths[2] + "\r\n";
  ASSERT_EQ(program->Text(ControlId::PathBox), given);
  std::string listed;
  for (const std::string& path : paths) listed.append("\n").append(Utf8FromCodePage936(path));

  EXPECT_EQ(HoverOverPathBox(*program, std::chrono::seconds(20)),
            FormatText(Text::QueuedFiles, Language::Chinese, {"3"}) + listed);
  Sleep(300);  // painted
  EXPECT_TRUE(SaveScreenPicture("queued-files-tooltip.png"));
  EXPECT_EQ(program->Text(ControlId::PathBox), given) << "the box's text is never rewritten for display";

  // The list speaks the language the window was switched to.
  ChooseInMenu(*program, Language::English);
  const std::string englishAbout(TextOf(Text::AboutCaption, Language::English));
  ASSERT_TRUE(WaitUntil([&] { return program->TextUtf8(ControlId::AboutButton) == englishAbout; }));
  EXPECT_EQ(HoverOverPathBox(*program, std::chrono::seconds(20)),
            FormatText(Text::QueuedFiles, Language::English, {"3"}) + listed);
  EXPECT_EQ(program->Text(ControlId::PathBox), given);

  // It follows the box: two files, then one, which needs no list.
  program->SetText(ControlId::PathBox, paths[1] + "\r\n" + paths[2]);
  EXPECT_EQ(HoverOverPathBox(*program, std::chrono::seconds(20)),
            FormatText(Text::QueuedFiles, Language::English, {"2"}) + "\n" + paths[1] + "\n" + paths[2]);
  program->SetText(ControlId::PathBox, paths[1]);
  EXPECT_EQ(HoverOverPathBox(*program, std::chrono::seconds(3)), "");
}

}  // namespace
}  // namespace zorvanel::ui
