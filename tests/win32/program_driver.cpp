/*
 * Drives a started copy of the program from the test process: ProgramDriver launches it, waits for
 * its visible main window, then reads and sets controls by id and posts clicks and keys to them.
 * Dialogs the program opens are found among its process's visible top-level "#32770" windows and
 * told apart by the controls they carry. A message box's icon is judged by counting red and blue
 * pixels copied off the screen. Posted messages return before the program acts, so callers poll
 * with WaitUntil, which checks every 20 ms until a deadline. Destroying the driver ends a process
 * that is still running.
 */
#include "win32/program_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "platform/windows/wide_text.h"

namespace zorvanel::ui {
namespace {

constexpr int kNameField = 0x47c;     // the save dialog's file-name combo box
constexpr int kMessageText = 0xffff;  // the static text of a message box
constexpr int kMessageIcon = 0x440;   // the icon of a message box

// Class names longer than 63 characters come back cut short, since the buffer keeps room for the
// terminator.
std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof(name));
  return name;
}

// Asks for the length first, allocates one extra character for the terminator, then trims to the
// count that WM_GETTEXT reports, so text that shrank between the two messages leaves no trailing
// NULs. The text comes in the ANSI code page.
std::string WindowText(HWND window) {
  const int length = static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const auto copied = SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

// The same two-step read through the wide messages, converted to UTF-8 so that text outside the
// ANSI code page survives.
std::string WindowTextUtf8(HWND window) {
  const int length = static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const auto copied = SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied));
  return Utf8FromWide(text);
}

void SetWindowTextUtf8(HWND window, const std::string& text) {
  const std::wstring wide = WideFromUtf8(text);
  SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

// EnumWindows takes a plain function, so the capture-less lambda gets its state through the
// LPARAM; returning TRUE keeps it visiting every top-level window.
std::vector<HWND> TopWindowsOf(DWORD processId) {
  struct Search {
    DWORD processId;
    std::vector<HWND> found;
  } search{processId, {}};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(parameter);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == s.processId) s.found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

enum class DialogKind { Message, Question, GoOnQuestion, Save, Folder, Other };

bool Shows(HWND dialog, int item) {
  HWND control = GetDlgItem(dialog, item);
  return control != nullptr && IsWindowVisible(control);
}

// Told apart by their controls; a dialog being torn down, its controls
// already gone, is none of them.
DialogKind KindOf(HWND dialog) {
  // The order matters: a file-name field marks a save dialog, a tree a folder dialog, and a Yes
  // button a question. Only after those do message text with visible OK and Cancel make a go-on
  // question, and message text with any OK button a plain message.
  if (GetDlgItem(dialog, kNameField) != nullptr) return DialogKind::Save;
  // The folder dialog shows the folders as a tree.
  if (FindWindowExA(dialog, nullptr, "SysTreeView32", nullptr) != nullptr) return DialogKind::Folder;
  if (GetDlgItem(dialog, IDYES) != nullptr) return DialogKind::Question;
  // The weak-password box: the system's OK and Cancel under other captions.
  if (GetDlgItem(dialog, kMessageText) != nullptr && Shows(dialog, IDOK) && Shows(dialog, IDCANCEL)) {
    return DialogKind::GoOnQuestion;
  }
  if (GetDlgItem(dialog, kMessageText) != nullptr && GetDlgItem(dialog, IDOK) != nullptr) return DialogKind::Message;
  return DialogKind::Other;
}

std::vector<HWND> FindDialogs(DWORD processId, DialogKind kind) {
  std::vector<HWND> found;
  for (HWND window : TopWindowsOf(processId)) {
    // Hidden dialogs are skipped, and only the system dialog class is considered.
    if (IsWindowVisible(window) && ClassOf(window) == "#32770" && KindOf(window) == kind) found.push_back(window);
  }
  return found;
}

HWND FindDialog(DWORD processId, DialogKind kind) {
  const std::vector<HWND> found = FindDialogs(processId, kind);
  // The first match in enumeration order, or null when none shows.
  return found.empty() ? nullptr : found.front();
}

// The icon is read off the screen: the stop sign is drawn in red, the
// information sign in blue, and no icon leaves the box's grey face.
BoxIcon JudgeIcon(HWND box) {
  HWND icon = GetDlgItem(box, kMessageIcon);
  if (icon == nullptr || !IsWindowVisible(icon)) return BoxIcon::None;
  RECT area{};
  GetWindowRect(icon, &area);
  // An icon narrower than 8 pixels counts as none.
  if (area.right - area.left < 8) return BoxIcon::None;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  // One copy of the screen area, then the pixels are counted in memory.
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = width;
  // A negative height makes the bitmap top-down, so its rows run in the same order as the
  // screen's.
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  // At 32 bits each pixel takes four bytes (blue, green, red, then an unused byte), which is how
  // the loop below indexes them.
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP picture = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, picture);
  BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  // GdiFlush finishes any batched drawing before the bits are read directly.
  GdiFlush();
  int red = 0;
  int blue = 0;
  const auto* pixels = static_cast<const std::uint8_t*>(bits);
  for (int i = 0; i < width * height; ++i) {
    const int b = pixels[4 * i], g = pixels[4 * i + 1], r = pixels[4 * i + 2];
    // A pixel of red 200, green 50, blue 40 counts as red; a blue pixel needs only blue above 150
    // and red below 120, whatever its green.
    if (r > 150 && g < 100 && b < 100) ++red;
    if (b > 150 && r < 120) ++blue;
  }
  // The bitmap is deselected before it is deleted, and each DC and object made above is released.
  SelectObject(memory, previous);
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  // With 30 red and 5 blue pixels the icon is an error sign. With 3 red and no blue, neither count
  // passes 20 and they are not both zero, so the result is Other.
  if (red > 20 && red > blue) return BoxIcon::Error;
  if (blue > 20 && blue > red) return BoxIcon::Information;
  if (red == 0 && blue == 0) return BoxIcon::None;
  return BoxIcon::Other;
}

}  // namespace

// The condition runs at least once, even with a zero limit; false comes only from a failed check
// made after the deadline, with 20 ms sleeps between checks.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

ProgramDriver::ProgramDriver(const std::string& program, const std::string& commandLine) {
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  // CreateProcessA may write into the command line, so it gets a modifiable copy.
  std::string line = commandLine;
  if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_)) {
    // A failed start leaves process_ zeroed, so the destructor skips cleanup and no window is
    // searched for.
    process_ = PROCESS_INFORMATION{};
    return;
  }
  WaitForWindow();
}

ProgramDriver::ProgramDriver(const std::wstring& program, const std::wstring& commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  std::wstring line = commandLine;
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_)) {
    process_ = PROCESS_INFORMATION{};
    return;
  }
  WaitForWindow();
}

void ProgramDriver::WaitForWindow() {
  // Waits up to 20 s for the program to sit idle, then polls for a visible top-level window of the
  // main class. If several match, the last one enumerated is kept; window_ stays null when none
  // appears in time.
  WaitForInputIdle(process_.hProcess, 20000);
  WaitUntil([&] {
    for (HWND window : TopWindowsOf(process_.dwProcessId)) {
      if (ClassOf(window) == kMainWindowClass && IsWindowVisible(window)) window_ = window;
    }
    return window_ != nullptr;
  });
}

ProgramDriver::~ProgramDriver() {
  if (process_.hProcess == nullptr) return;
  // A zero wait that times out means the process still runs, so it is ended with code 99 and given
  // up to 10 s to finish before both handles close.
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.hProcess, 99);
    WaitForSingleObject(process_.hProcess, 10000);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

HWND ProgramDriver::Control(ControlId id) const { return GetDlgItem(window_, static_cast<int>(id)); }

std::string ProgramDriver::Text(ControlId id) const { return WindowText(Control(id)); }

void ProgramDriver::SetText(ControlId id, const std::string& text) const {
  SendMessageA(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string ProgramDriver::Caption() const { return WindowText(window_); }

std::string ProgramDriver::TextUtf8(ControlId id) const { return WindowTextUtf8(Control(id)); }

void ProgramDriver::SetTextUtf8(ControlId id, const std::string& text) const { SetWindowTextUtf8(Control(id), text); }

std::string ProgramDriver::CaptionUtf8() const { return WindowTextUtf8(window_); }

bool ProgramDriver::IsChecked(ControlId id) const {
  return SendMessageA(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool ProgramDriver::IsTopmost() const { return (GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// BM_CLICK is posted, so this returns before the program handles the click; tests then wait for
// its effect.
void ProgramDriver::Click(ControlId id) const { PostMessageA(Control(id), BM_CLICK, 0, 0); }

void ProgramDriver::PressEscape(ControlId focus) const {
  // The low word is a repeat count of one. The key-up lParam also sets the top two bits, which
  // mark the key as previously down and now being released.
  PostMessageA(Control(focus), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  PostMessageA(Control(focus), WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0010001));
}

HWND ProgramDriver::Focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  // The focus is read from the thread that owns the main window, so it may be one of its controls,
  // a dialog's window, or null.
  GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info);
  return info.hwndFocus;
}

void ProgramDriver::PressTab() const {
  // Without a focused window, the keys go to the main window.
  HWND target = Focus() != nullptr ? Focus() : window_;
  PostMessageA(target, WM_KEYDOWN, VK_TAB, 0x000f0001);
  PostMessageA(target, WM_KEYUP, VK_TAB, static_cast<LPARAM>(0xC00f0001));
}

std::optional<MessageBoxSeen> ProgramDriver::WaitForMessageBox() const {
  HWND box = nullptr;
  if (!WaitUntil([&] { return (box = FindDialog(process_.dwProcessId, DialogKind::Message)) != nullptr; })) {
    return std::nullopt;
  }
  // The icon is read off the screen, so the box must have painted first. The
  // first box of a fresh Wine session can take long to do that, and a box not
  // yet painted looks like one without an icon. A message sent to it returns
  // once its thread runs the box's message loop; then it is made to paint
  // itself and its controls at once.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(box, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
  RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // Waits at most 2 s for the icon to settle into a known kind; if it never does, the box is still
  // reported, with Other.
  WaitUntil([&] { return JudgeIcon(box) != BoxIcon::Other; }, std::chrono::seconds(2));
  HWND text = GetDlgItem(box, kMessageText);
  // The caption and the message are read both in the ANSI code page and as UTF-8.
  return MessageBoxSeen{box, WindowText(box), WindowText(text), JudgeIcon(box), WindowTextUtf8(box), WindowTextUtf8(text)};
}

void ProgramDriver::CloseMessageBox(const MessageBoxSeen& box) const {
  PostMessageA(box.box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  // The box hides at once but is destroyed only when its loop next wakes;
  // a message wakes it, so the program goes on as it would after a real click.
  WaitUntil([&] { return !IsWindow(box.box) || !IsWindowVisible(box.box); });
  PostMessageA(box.box, WM_NULL, 0, 0);
  WaitUntil([&] { return !IsWindow(box.box); });
}

bool ProgramDriver::NoMessageBox() const { return FindDialog(process_.dwProcessId, DialogKind::Message) == nullptr; }

void ProgramDriver::AnswerQuestion(int button) const {
  HWND question = nullptr;
  WaitUntil([&] { return (question = FindDialog(process_.dwProcessId, DialogKind::Question)) != nullptr; });
  // The button id arrives as a BN_CLICKED command, as if that button had been pressed.
  PostMessageA(question, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

std::optional<MessageBoxSeen> ProgramDriver::WaitForGoOnQuestion() const {
  HWND box = nullptr;
  if (!WaitUntil([&] { return (box = FindDialog(process_.dwProcessId, DialogKind::GoOnQuestion)) != nullptr; })) {
    return std::nullopt;
  }
  HWND text = GetDlgItem(box, kMessageText);
  // The icon is not judged here, so it is always reported as Other.
  return MessageBoxSeen{box, WindowText(box), WindowText(text), BoxIcon::Other, WindowTextUtf8(box), WindowTextUtf8(text)};
}

void ProgramDriver::AnswerGoOnQuestion(HWND box, bool goOn) const {
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(goOn ? IDOK : IDCANCEL, BN_CLICKED), 0);
  WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); });
}

// Answers a showing go-on question with OK and reports whether there was one.
bool ProgramDriver::ContinueGoOnQuestion() const {
  HWND box = FindDialog(process_.dwProcessId, DialogKind::GoOnQuestion);
  if (box == nullptr) return false;
  AnswerGoOnQuestion(box, true);
  return true;
}

HWND ProgramDriver::WaitForSaveDialog() const {
  HWND dialog = nullptr;
  WaitUntil([&] {
    // Each poll first clears any go-on question, so a weak-password warning before the dialog does
    // not hold up the wait.
    ContinueGoOnQuestion();
    return (dialog = FindDialog(process_.dwProcessId, DialogKind::Save)) != nullptr;
  });
  return dialog;
}

std::vector<HWND> ProgramDriver::WaitForSaveDialogs(std::size_t count) const {
  std::vector<HWND> dialogs;
  WaitUntil([&] {
    ContinueGoOnQuestion();
    // Returns once at least count save dialogs show, or with however many showed when the wait ran
    // out.
    return (dialogs = FindDialogs(process_.dwProcessId, DialogKind::Save)).size() >= count;
  });
  return dialogs;
}

std::string ProgramDriver::SaveDialogName(HWND dialog) const { return WindowText(GetDlgItem(dialog, kNameField)); }

std::string ProgramDriver::SaveDialogNameUtf8(HWND dialog) const {
  return WindowTextUtf8(GetDlgItem(dialog, kNameField));
}

void ProgramDriver::ConfirmSaveDialogUtf8(HWND dialog, const std::string& name) const {
  // The name is sent, not posted, so it is already in the field when the posted OK is handled.
  SetWindowTextUtf8(GetDlgItem(dialog, kNameField), name);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void ProgramDriver::ConfirmSaveDialog(HWND dialog, const std::string& name) const {
  SendMessageA(GetDlgItem(dialog, kNameField), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

HWND ProgramDriver::WaitForFolderDialog() const {
  HWND dialog = nullptr;
  WaitUntil([&] {
    ContinueGoOnQuestion();
    return (dialog = FindDialog(process_.dwProcessId, DialogKind::Folder)) != nullptr;
  });
  return dialog;
}

bool ProgramDriver::FolderDialogShows(HWND dialog, const std::string& folder) const {
  struct Search {
    const std::string& folder;
    bool found = false;
  } search{folder};
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM parameter) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(parameter);
        // Only Static children whose ANSI text equals the folder count; returning false ends the
        // enumeration at the first match.
        if (ClassOf(child) == "Static" && WindowText(child) == s.folder) s.found = true;
        return !s.found;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void ProgramDriver::ConfirmFolderDialog(HWND dialog, const std::string& folder) const {
  // The selection settles a moment after the dialog appears; OK before that
  // would take whatever the tree held first.
  EXPECT_TRUE(WaitUntil([&] { return FolderDialogShows(dialog, folder); })) << "the folder dialog never showed " << folder;
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  WaitUntil([&] { return !IsWindow(dialog); });
}

void ProgramDriver::CancelSaveDialog(HWND dialog) const {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  WaitUntil([&] { return !IsWindow(dialog); });
}

std::optional<DWORD> ProgramDriver::WaitForExit() const {
  // Gives the process 20 s to exit; a timeout yields no exit code.
  if (WaitForSingleObject(process_.hProcess, 20000) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

void ProgramDriver::Terminate() const {
  // Ends the process with code 1 and waits up to 20 s for it to finish; the handles stay open for
  // the destructor.
  TerminateProcess(process_.hProcess, 1);
  WaitForSingleObject(process_.hProcess, 20000);
}

void TypeKeys(std::initializer_list<std::pair<WORD, DWORD>> strokes) {
  std::vector<INPUT> keys;
  for (const auto& [key, flags] : strokes) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
    keys.push_back(input);
  }
  // All the strokes go in one SendInput call, so they enter the input queue together, not
  // interleaved with other input; each stroke's flags, such as a key-up flag, are passed as given.
  SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

bool WaitForCaptionUtf8(const ProgramDriver& program, const std::string& caption) {
  return WaitUntil([&] { return program.CaptionUtf8() == caption; });
}

bool WaitForCaption(const ProgramDriver& program, const std::string& caption) {
  return WaitUntil([&] { return program.Caption() == caption; });
}

}  // namespace zorvanel::ui
