// The program at the screen's DPI, as Wine sets it for the whole prefix (run
// once in the test prefix at 96 dpi and again in prefixes at 120, 144 and
// 192): the main window's client area, every control and the progress
// window's controls at their 96-dpi places scaled, the frame the system's
// at that DPI, every caption measured in the window's font inside its
// control; the manifest that asks for it; the window laid out again when
// told that its DPI changed. Leaves pictures of the main window, a progress
// window and a message box in each language, with what each shows where, for
// tests/win32/read_screenshots.py to read back with tesseract.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/win32/progress_window.h"
#include "app/window_layout.h"
#include "platform/windows/wide_text.h"
#include "win32/screenshot.h"
#include "win32/ui_fixture.h"

namespace zorvanel::ui {
namespace {

constexpr DWORD kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
constexpr DWORD kMainExStyle = WS_EX_TOPMOST | WS_EX_CONTROLPARENT;
// The progress window's inside at 96 dpi, and its Cancel button there.
constexpr PixelSize kProgressClient{340, 132};
constexpr PixelRect kCancelPlace{250, 98, 80, 24};

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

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

std::string WideTextOf(HWND window) {
  wchar_t text[1024] = {};
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000,
                      &ignored);
  return Utf8FromWide(text);
}

RECT ScreenRect(HWND window) {
  RECT area{};
  GetWindowRect(window, &area);
  return area;
}

// A control's place in its window's client area.
RECT PlaceIn(HWND window, HWND control) {
  RECT area = ScreenRect(control);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&area), 2);
  return area;
}

void ExpectPlace(HWND window, HWND control, const PixelRect& at96, int dpi) {
  const PixelRect expected = ScaledToDpi(at96, dpi);
  const RECT area = PlaceIn(window, control);
  EXPECT_EQ(area.left, expected.x);
  EXPECT_EQ(area.top, expected.y);
  RECT inside{};
  GetClientRect(control, &inside);
  // A control's client area is its place less its own border, if any.
  RECT outer = area;
  OffsetRect(&outer, -area.left, -area.top);
  EXPECT_EQ(outer.right, expected.width);
  EXPECT_EQ(outer.bottom, expected.height);
  EXPECT_LE(inside.right, expected.width);
  EXPECT_GE(inside.right, expected.width - 4);
  EXPECT_LE(inside.bottom, expected.height);
  EXPECT_GE(inside.bottom, expected.height - 4);
}

// The main window's client area at 96 dpi: its outer size there less the
// frame the system draws at 96 dpi.
PixelSize MainClientAt96() {
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&frame, kMainStyle, FALSE, kMainExStyle, 96);
  return {kOuterSize.width - (frame.right - frame.left), kOuterSize.height - (frame.bottom - frame.top)};
}

SIZE FrameAdded(PixelSize client, DWORD style, DWORD exStyle, int dpi) {
  const PixelSize inside = ScaledToDpi(client, dpi);
  RECT frame{0, 0, inside.width, inside.height};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// What a picture of the screen shows where: the window's rectangle, then
// each text in it, for the reader of the pictures.
class PictureListing {
 public:
  PictureListing(std::string name, Language language) : name_(std::move(name)), language_(language) {}
  void Window(HWND window) { window_ = ScreenRect(window); }
  void Add(HWND control) { Add(control, WideTextOf(control)); }
  // A button's or a box's frame is left out: a reader takes the frame
  // around a word for a table and reads nothing.
  void Add(HWND control, const std::string& text) {
    RECT area = ScreenRect(control);
    const std::string kind = ClassOf(control);
    if (_stricmp(kind.c_str(), "Button") == 0 || _stricmp(kind.c_str(), "Edit") == 0) {
      const int edge = ScaledToDpi(3, ScreenDpi());
      InflateRect(&area, -edge, -edge);
    }
    texts_.push_back({area, text});
  }

  // The screen and the listing beside it, in the artifacts folder.
  void Save() const {
    const std::string folder = ArtifactsFolder();
    ASSERT_TRUE(SaveScreenshot(folder + "\\" + name_ + "-screen.png")) << name_;
    std::ofstream out(std::filesystem::path(WideFromUtf8(folder + "\\" + name_ + ".txt")), std::ios::binary);
    out << "language\t" << LanguageCode(language_) << "\n";
    const auto line = [&](const char* kind, const RECT& area) {
      out << kind << '\t' << area.left << '\t' << area.top << '\t' << area.right << '\t' << area.bottom;
    };
    line("window", window_);
    out << "\n";
    for (const auto& [area, text] : texts_) {
      line("text", area);
      out << '\t' << text << "\n";
    }
  }

 private:
  std::string name_;
  Language language_;
  RECT window_{};
  std::vector<std::pair<RECT, std::string>> texts_;
};

void Repaint(HWND window) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(500);
}

HWND ProgressWindowOf(const ProgramDriver& program) {
  struct Search {
    DWORD processId;
    HWND found;
  } search{program.processId(), nullptr};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto& wanted = *reinterpret_cast<Search*>(parameter);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == wanted.processId && IsWindowVisible(window) && ClassOf(window) == kProgressWindowClass) {
          wanted.found = window;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool MakeSparseFile(const std::string& path, LONGLONG size) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end;
  end.QuadPart = size;
  const bool made = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  return made;
}

class DpiTest : public ZorvanelWindowTest {
 protected:
  [[nodiscard]] std::string PictureName(Language language, const char* what) const {
    return "dpi" + std::to_string(dpi_) + "-" + std::string(LanguageCode(language)) + "-" + what;
  }

  void CheckMainWindow(const ProgramDriver& program) const {
    HWND window = program.window();
    RECT client{};
    GetClientRect(window, &client);
    const PixelSize inside = ScaledToDpi(MainClientAt96(), dpi_);
    EXPECT_EQ(client.right, inside.width);
    EXPECT_EQ(client.bottom, inside.height);
    const RECT outer = ScreenRect(window);
    const SIZE expected = FrameAdded(MainClientAt96(), kMainStyle, kMainExStyle, dpi_);
    EXPECT_EQ(outer.right - outer.left, expected.cx);
    EXPECT_EQ(outer.bottom - outer.top, expected.cy);
    for (const ControlLayout& control : WindowLayout()) {
      SCOPED_TRACE(static_cast<int>(control.kind));
      ExpectPlace(window, program.Control(ControlIdOf(control.kind)), control.place, dpi_);
    }
  }

  // Every caption, measured in the font the window makes at this DPI (the
  // default GUI font, which Wine makes for the screen's DPI), fits inside its
  // control: a push button's two-pixel edge and a check box's box and gap
  // left out, and the run's log shows the room each leaves.
  void CheckCaptionsFit(const ProgramDriver& program, Language language) const {
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
    for (const ControlLayout& control : WindowLayout()) {
      if (!control.caption || control.kind == ControlKind::PathBox) continue;
      const PixelRect place = ScaledToDpi(control.place, dpi_);
      int room = place.width;
      if (control.kind == ControlKind::ShowPasswordBox) {
        room -= ScaledToDpi(13 + 4, dpi_);
      } else if (control.kind != ControlKind::PasswordLabel && control.kind != ControlKind::ConfirmLabel) {
        room -= ScaledToDpi(2 * 2, dpi_);
      }
      std::vector<std::string> captions{program.TextUtf8(ControlIdOf(control.kind))};
      if (control.kind == ControlKind::RememberButton) {
        captions.emplace_back(TextOf(Text::ForgetCaption, language));
      }
      for (const std::string& caption : captions) {
        std::wstring words = WideFromUtf8(caption);
        // A label's full-width colon advances past its edge with no ink there.
        if (!words.empty() && words.back() == L'\uFF1A') words.pop_back();
        SIZE size{};
        GetTextExtentPoint32W(screen, words.c_str(), static_cast<int>(words.size()), &size);
        std::printf("%3d dpi %s %-10s %3ld of %3d pixels\n", dpi_, std::string(LanguageCode(language)).c_str(),
                    caption.c_str(), static_cast<long>(size.cx), room);
        EXPECT_LE(size.cx, room) << caption;
        EXPECT_LE(size.cy, place.height) << caption;
      }
    }
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
  }

  void PictureOfMainWindow(const ProgramDriver& program, Language language) const {
    Repaint(program.window());
    PictureListing listing(PictureName(language, "main"), language);
    listing.Window(program.window());
    for (const ControlLayout& control : WindowLayout()) {
      if (control.caption) listing.Add(program.Control(ControlIdOf(control.kind)));
    }
    listing.Save();
  }

  // The system's box, which scales itself: its text and its button.
  void PictureOfMessageBox(const ProgramDriver& program, Language language) const {
    program.SetTextUtf8(ControlId::PasswordBox, "a");
    program.SetTextUtf8(ControlId::ConfirmationBox, "b");
    program.Click(ControlId::EncryptButton);
    const auto box = program.WaitForMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->textUtf8, std::string(TextOf(Text::PasswordsDiffer, language)));
    Repaint(box->box);
    PictureListing listing(PictureName(language, "message"), language);
    listing.Window(box->box);
    for (HWND part = GetWindow(box->box, GW_CHILD); part != nullptr; part = GetWindow(part, GW_HWNDNEXT)) {
      if (IsWindowVisible(part) && !WideTextOf(part).empty()) listing.Add(part);
    }
    listing.Save();
    program.CloseMessageBox(*box);
  }

  // A long encryption's window, where the main window leaves it room.
  void PictureOfProgressWindow(const ProgramDriver& program, Language language) const {
    const std::string source = folder_.File("big-" + std::string(LanguageCode(language)) + ".bin");
    ASSERT_TRUE(MakeSparseFile(source, LONGLONG{768} << 20));
    SetWindowPos(program.window(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    program.SetTextUtf8(ControlId::PasswordBox, "pw");
    program.SetTextUtf8(ControlId::ConfirmationBox, "pw");
    program.SetText(ControlId::PathBox, source);
    program.Click(ControlId::EncryptButton);
    HWND dialog = program.WaitForSaveDialog();
    ASSERT_NE(dialog, nullptr);
    program.ConfirmSaveDialog(dialog, source + ".enc");
    HWND progress = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (progress = ProgressWindowOf(program)) != nullptr; }, std::chrono::seconds(60)));
    RECT client{};
    GetClientRect(progress, &client);
    const PixelSize inside = ScaledToDpi(kProgressClient, dpi_);
    EXPECT_EQ(client.right, inside.width);
    EXPECT_EQ(client.bottom, inside.height);
    HWND cancel = GetDlgItem(progress, static_cast<int>(ProgressControlId::Cancel));
    ExpectPlace(progress, cancel, kCancelPlace, dpi_);
    Repaint(progress);
    PictureListing listing(PictureName(language, "progress"), language);
    listing.Window(progress);
    // The stage word alone: the percent beside it moves on.
    listing.Add(GetDlgItem(progress, static_cast<int>(ProgressControlId::Stage)),
                std::string(TextOf(Text::EncryptingCaption, language)));
    listing.Add(cancel);
    listing.Save();
    SendMessageW(cancel, BM_CLICK, 0, 0);
    // Whatever the job says once stopped is closed.
    if (const auto box = program.WaitForMessageBox()) program.CloseMessageBox(*box);
  }

  int dpi_ = ScreenDpi();
};

TEST_F(DpiTest, WindowsAreLaidOutAtTheScreensDpiInEveryLanguage) {
  std::printf("screen: %d dpi\n", dpi_);
  for (const Language language : kEveryLanguage) {
    SCOPED_TRACE(std::string(LanguageCode(language)));
    const LanguageVariable variable(language);
    auto program = Start();
    ASSERT_TRUE(program->started());
    CheckMainWindow(*program);
    CheckCaptionsFit(*program, language);
    PictureOfMainWindow(*program, language);
    ASSERT_NO_FATAL_FAILURE(PictureOfMessageBox(*program, language));
    ASSERT_NO_FATAL_FAILURE(PictureOfProgressWindow(*program, language));
  }
}

// Wine gives every window the screen's DPI, so a move to a monitor of another
// DPI is told to the window as Windows would: WM_GETDPISCALEDSIZE, then
// WM_DPICHANGED with the new DPI and the suggested rectangle, which lie in
// the program's memory as they would when the system sends them. (The font
// made for the new DPI is checked on the progress window, in the test's own
// process, which can read it.)
class RemoteMemory {
 public:
  RemoteMemory(DWORD processId, SIZE_T size)
      : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId)),
        address_(process_ != nullptr ? VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE) : nullptr) {}
  ~RemoteMemory() {
    if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_ != nullptr) CloseHandle(process_);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;

  [[nodiscard]] LPARAM address() const { return reinterpret_cast<LPARAM>(address_); }
  template <typename Value>
  bool Write(const Value& value) const {
    return WriteProcessMemory(process_, address_, &value, sizeof(value), nullptr) != FALSE;
  }
  template <typename Value>
  bool Read(Value& value) const {
    return ReadProcessMemory(process_, address_, &value, sizeof(value), nullptr) != FALSE;
  }

 private:
  HANDLE process_;
  void* address_;
};

SIZE OuterSizeAt(int dpi) {
  const PixelSize inside = ScaledToDpi(MainClientAt96(), dpi);
  RECT frame{0, 0, inside.width, inside.height};
  AdjustWindowRectExForDpi(&frame, kMainStyle, FALSE, kMainExStyle, static_cast<UINT>(dpi));
  return {frame.right - frame.left, frame.bottom - frame.top};
}

TEST_F(DpiTest, ChangedDpiLaysTheMainWindowOutAgain) {
  auto program = Start();
  ASSERT_TRUE(program->started());
  HWND window = program->window();
  const RemoteMemory memory(program->processId(), 64);
  ASSERT_NE(memory.address(), 0);
  for (const int dpi : {dpi_ == 192 ? 144 : 192, dpi_}) {
    SCOPED_TRACE(dpi);
    DWORD_PTR answered = 0;
    ASSERT_TRUE(memory.Write(SIZE{}));
    ASSERT_NE(SendMessageTimeoutW(window, WM_GETDPISCALEDSIZE, static_cast<WPARAM>(dpi), memory.address(),
                                  SMTO_NORMAL, 5000, &answered),
              0);
    EXPECT_EQ(answered, static_cast<DWORD_PTR>(TRUE));
    SIZE asked{};
    ASSERT_TRUE(memory.Read(asked));
    const SIZE outer = OuterSizeAt(dpi);
    EXPECT_EQ(asked.cx, outer.cx);
    EXPECT_EQ(asked.cy, outer.cy);

    const RECT before = ScreenRect(window);
    const RECT suggested{before.left, before.top, before.left + outer.cx, before.top + outer.cy};
    ASSERT_TRUE(memory.Write(suggested));
    ASSERT_NE(SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), memory.address(), SMTO_NORMAL, 5000,
                                  &answered),
              0);
    const RECT after = ScreenRect(window);
    EXPECT_TRUE(EqualRect(&after, &suggested));
    for (const ControlLayout& control : WindowLayout()) {
      SCOPED_TRACE(static_cast<int>(control.kind));
      ExpectPlace(window, program->Control(ControlIdOf(control.kind)), control.place, dpi);
    }
  }
}

}  // namespace
}  // namespace zorvanel::ui
