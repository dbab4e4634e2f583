#include "app/win32/main_window.h"

#include <ole2.h>

#include <optional>

#include "app/command_line.h"
#include "app/remember_captions.h"
#include "app/win32/control_table.h"
#include "app/win32/drop_target.h"
#include "app/win32/file_dialog_win32.h"
#include "app/win32/program_folder.h"
#include "app/win32/show_message.h"
#include "app/win32/user_store_choice.h"
#include "app/win32/worker_thread.h"
#include "app/window_layout.h"
#include "jobs/files_job.h"
#include "texts/texts.h"
#include "platform/files.h"
#include "resource_ids.h"

namespace zorvanel {
namespace {

// A worker's window access travels as this message; SendMessageA returns only
// after the window's thread has run it.
constexpr UINT kRunCallMessage = WM_APP + 1;

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;

HICON ProgramIcon(HINSTANCE instance, int size) {
  return static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(ZORVANEL_ICON), IMAGE_ICON, size, size, 0));
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = ProgramIcon(instance, GetSystemMetrics(SM_CXICON));
  windowClass.hIconSm = ProgramIcon(instance, GetSystemMetrics(SM_CXSMICON));
  windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kMainWindowClass;
  RegisterClassExA(&windowClass);
}

bool AnyModifierDown() {
  return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
}

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance)
    : instance_(instance),
      jobWindow_(*this),
      userStore_(UserStoreFor(RunDirectory())),
      passwordStore_(*userStore_, *this, RememberCaptionsIn(Charset::Cp936, Language::Chinese)) {
  browseDialog_.filter = std::string(TextOf(Text::AllFilesFilter, Charset::Cp936));
}

MainWindow::~MainWindow() = default;

bool MainWindow::Create(std::string_view commandLine) {
  RegisterWindowClass(instance_, &MainWindow::WindowProc);
  // An owned window gets no taskbar button; the owner is never shown.
  owner_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance_, nullptr);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - kOuterSize.width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - kOuterSize.height) / 2;
  const std::string caption(TextOf(Text::ProductCaption, Charset::Cp936));
  CreateWindowExA(WS_EX_TOPMOST | WS_EX_CONTROLPARENT, kMainWindowClass, caption.c_str(), kWindowStyle, left, top,
                  kOuterSize.width, kOuterSize.height, owner_, nullptr, instance_, this);
  if (window_ == nullptr) return false;
  // With the owner directly below it, some window managers (Wine's among them)
  // keep the window on top after HWND_NOTOPMOST; at the bottom it lets go.
  SetWindowPos(owner_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  RunCreatedSequence(commandLine);
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  return true;
}

bool MainWindow::PreTranslate(MSG& msg) {
  if (window_ == nullptr || (msg.hwnd != window_ && !IsChild(window_, msg.hwnd))) return false;
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE && !AnyModifierDown()) {
    SendMessageA(window_, WM_CLOSE, 0, 0);
    return true;
  }
  return IsDialogMessageA(window_, &msg) != FALSE;
}

void MainWindow::RunOnWindowThread(const std::function<void()>& call) {
  SendMessageA(window_, kRunCallMessage, 0, reinterpret_cast<LPARAM>(&call));
}

std::string MainWindow::BoxText(ControlId box) {
  std::string text;
  RunOnWindowThread([&] { text = ControlText(box); });
  return text;
}

void MainWindow::SetBoxText(ControlId box, std::string_view text) {
  const std::string copy(text);
  RunOnWindowThread([&] { SetWindowTextA(Control(box), copy.c_str()); });
}

void MainWindow::SetCaption(std::string_view caption) {
  const std::string copy(caption);
  RunOnWindowThread([&] { SetWindowTextA(window_, copy.c_str()); });
}

bool MainWindow::IsAlwaysOnTop() {
  bool onTop = false;
  RunOnWindowThread([&] { onTop = (GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; });
  return onTop;
}

void MainWindow::SetAlwaysOnTop(bool onTop) {
  RunOnWindowThread([&] {
    SetWindowPos(window_, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  });
}

void MainWindow::BeforeMessageBox() {
  onTopAroundMessages_.Opening();
  SetAlwaysOnTop(false);
}

void MainWindow::AfterMessageBox() {
  // One call on the window's thread, so a click cannot slip between the
  // reading of the check box and the change of the window.
  RunOnWindowThread([&] {
    if (const std::optional<bool> onTop = onTopAroundMessages_.Closed(IsChecked(ControlId::AlwaysOnTopBox))) {
      SetAlwaysOnTop(*onTop);
    }
  });
}

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MainWindow* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_ = window;
  } else {
    self = reinterpret_cast<MainWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  }
  return self != nullptr ? self->HandleMessage(message, wParam, lParam)
                         : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate() ? 0 : -1;
    case WM_COMMAND:
      OnCommand(static_cast<ControlId>(LOWORD(wParam)), HIWORD(wParam));
      return 0;
    case kRunCallMessage:
      OnRunCall(lParam);
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    default:
      return DefWindowProcA(window_, message, wParam, lParam);
  }
}

bool MainWindow::OnCreate() {
  const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageA(window_, WM_SETFONT, font, FALSE);
  for (const ControlSpec& entry : ControlTable()) {
    const PixelRect& place = entry.place;
    HWND control = CreateWindowExA(entry.exStyle, entry.windowClass, entry.text.c_str(), WS_CHILD | WS_VISIBLE | entry.style,
                                   place.x, place.y, place.width, place.height, window_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(entry.id)), instance_, nullptr);
    if (control == nullptr) return false;
    SendMessageA(control, WM_SETFONT, font, FALSE);
  }
  // The visual-styles edit masks with a dot unless told otherwise.
  SendMessageA(Control(ControlId::PasswordBox), EM_SETPASSWORDCHAR, '*', 0);
  SendMessageA(Control(ControlId::ConfirmationBox), EM_SETPASSWORDCHAR, '*', 0);
  SendMessageA(Control(ControlId::AlwaysOnTopBox), BM_SETCHECK, BST_CHECKED, 0);
  return true;
}

void MainWindow::OnCommand(ControlId control, WORD notification) {
  if (notification != BN_CLICKED) return;
  switch (control) {
    case ControlId::BrowseButton:
      OnBrowse();
      break;
    case ControlId::EncryptButton:
      OnEncrypt();
      break;
    case ControlId::DecryptButton:
      OnDecrypt();
      break;
    case ControlId::ShowPasswordBox:
      OnShowPassword();
      break;
    case ControlId::AlwaysOnTopBox:
      OnAlwaysOnTop();
      break;
    case ControlId::AboutButton:
      OnAbout();
      break;
    case ControlId::RememberButton:
      OnRemember();
      break;
    default:
      break;
  }
}

void MainWindow::OnRunCall(LPARAM call) { (*reinterpret_cast<const std::function<void()>*>(call))(); }

void MainWindow::OnDestroy() {
  RevokeDragDrop(window_);
  if (dropTarget_ != nullptr) dropTarget_->Release();
  dropTarget_ = nullptr;
  PostQuitMessage(0);
}

void MainWindow::OnBrowse() {
  browseDialog_.initialFolder = RunDirectory();
  if (ShowFileDialog(FileDialogKind::Open, browseDialog_, window_)) {
    SetBoxText(ControlId::PathBox, browseDialog_.fileName);
  }
}

void MainWindow::OnEncrypt() {
  StartWorkerThread([this] { EncryptFilesJob(jobWindow_, SystemFiles(), SystemFolders(), NativeConventions()); });
}

void MainWindow::OnDecrypt() {
  StartWorkerThread([this] { DecryptFilesJob(jobWindow_, SystemFiles(), SystemFolders(), NativeConventions()); });
}

void MainWindow::OnShowPassword() {
  const WPARAM mask = IsChecked(ControlId::ShowPasswordBox) ? 0 : '*';
  for (ControlId box : {ControlId::PasswordBox, ControlId::ConfirmationBox}) {
    SendMessageA(Control(box), EM_SETPASSWORDCHAR, mask, 0);
    InvalidateRect(Control(box), nullptr, TRUE);
  }
}

void MainWindow::OnAlwaysOnTop() { SetAlwaysOnTop(IsChecked(ControlId::AlwaysOnTopBox)); }

void MainWindow::OnAbout() {
  ShowMessage(*this, TextOf(Text::AboutText, Charset::Cp936), MessageIcon::None, TextOf(Text::AboutTitle, Charset::Cp936));
}

void MainWindow::OnRemember() {
  if (passwordStore_.click() != PressResult::NotSaved) return;
  ShowMessage(*this, TextOf(Text::RememberNotSaved, Charset::Cp936), MessageIcon::Error,
              TextOf(Text::ErrorTitle, Charset::Cp936));
}

void MainWindow::OnFilesDropped(const std::string& paths) { SetBoxText(ControlId::PathBox, paths); }

void MainWindow::RunCreatedSequence(std::string_view commandLine) {
  dropTarget_ = new DropTarget([this](const std::string& paths) { OnFilesDropped(paths); });
  // A window that cannot take drops still works; nothing to report.
  RegisterDragDrop(window_, dropTarget_);
  passwordStore_.restore();
  TakeCommandLinePath(commandLine);
}

void MainWindow::TakeCommandLinePath(std::string_view commandLine) {
  // Several files sent to the program arrive as several arguments.
  if (const std::optional<std::string> paths = PathBoxFromArguments(SplitCommandLine(commandLine))) {
    SetBoxText(ControlId::PathBox, *paths);
  }
}

HWND MainWindow::Control(ControlId id) const { return GetDlgItem(window_, static_cast<int>(id)); }

bool MainWindow::IsChecked(ControlId box) const {
  return SendMessageA(Control(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string MainWindow::ControlText(ControlId id) const { return WindowText(Control(id)); }

std::string MainWindow::ReadPasswordBox() { return ControlText(ControlId::PasswordBox); }

void MainWindow::SetPasswordBox(std::string_view text) { SetBoxText(ControlId::PasswordBox, text); }

void MainWindow::SetConfirmationBox(std::string_view text) { SetBoxText(ControlId::ConfirmationBox, text); }

std::string MainWindow::RememberButtonCaption() { return ControlText(ControlId::RememberButton); }

void MainWindow::SetRememberButtonCaption(std::string_view caption) {
  SetBoxText(ControlId::RememberButton, caption);
}

}  // namespace zorvanel
