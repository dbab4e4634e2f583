#include "app/win32/main_window.h"

#include <commctrl.h>
#include <ole2.h>

#include "app/command_line.h"
#include "app/remember_captions.h"
#include "app/win32/control_table.h"
#include "app/win32/drop_target.h"
#include "app/win32/file_dialog_win32.h"
#include "app/win32/program_folder.h"
#include "app/win32/show_message.h"
#include "app/win32/user_store_choice.h"
#include "app/win32/window_text.h"
#include "app/win32/worker_thread.h"
#include "app/window_format.h"
#include "app/window_language.h"
#include "app/window_layout.h"
#include "engine/stored_password.h"
#include "jobs/files_job.h"
#include "platform/files.h"
#include "platform/windows/wide_text.h"
#include "texts/language.h"

namespace zorvanel {
namespace {

// A worker's window access travels as this message; SendMessageW returns only
// after the window's thread has run it.
constexpr UINT kRunCallMessage = WM_APP + 1;

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
constexpr DWORD kWindowExStyle = WS_EX_TOPMOST | WS_EX_CONTROLPARENT;

// The window is 282 x 171 at 96 dpi, frame included, as it always was; what
// the system's frame leaves of that is the client area every DPI scales.
PixelSize MainClientSize() { return ClientForOuterAt96(kOuterSize, kWindowStyle, kWindowExStyle); }

UINT LanguageCommand(Language language) {
  return kFirstLanguageCommand + kLanguageCommandStep * static_cast<UINT>(language);
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = ProgramIconAt(instance, GetSystemMetrics(SM_CXICON));
  windowClass.hIconSm = ProgramIconAt(instance, GetSystemMetrics(SM_CXSMICON));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kMainWindowClassName;
  RegisterClassExW(&windowClass);
}

bool AnyModifierDown() { return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0; }

}  // namespace

MainWindow::MainWindow(HINSTANCE instance)
    : instance_(instance),
      jobWindow_(*this),
      userStore_(UserStoreFor(ProgramFolder(), RememberedValue::Password)),
      languageStore_(UserStoreFor(ProgramFolder(), RememberedValue::Language)),
      language_(StartingLanguage(*languageStore_, LanguageOfEnvironment())),
      formatStore_(UserStoreFor(ProgramFolder(), RememberedValue::Format)),
      format_(RememberedFormat(*formatStore_)),
      passwordStore_(*userStore_, static_cast<PasswordControls&>(*this), RememberCaptionsIn(language())) {}

MainWindow::~MainWindow() {
  if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
  if (bigIcon_ != nullptr) DestroyIcon(bigIcon_);
}

bool MainWindow::Create(std::wstring_view commandLine) {
  RegisterWindowClass(instance_, &MainWindow::WindowProc);
  // An owned window gets no taskbar button; the owner is never shown.
  owner_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance_, nullptr);
  // Made at the centre of the screen, so that it takes that monitor's DPI;
  // sized for it and centred once its controls are there.
  const int centreX = GetSystemMetrics(SM_CXSCREEN) / 2;
  const int centreY = GetSystemMetrics(SM_CYSCREEN) / 2;
  const std::wstring caption = WideText(Text::ProductCaption, language());
  CreateWindowExW(kWindowExStyle, kMainWindowClassName, caption.c_str(), kWindowStyle, centreX, centreY, 0, 0, owner_,
                  nullptr, instance_, this);
  if (window_ == nullptr) return false;
  const SIZE outer = OuterSizeFor(MainClientSize(), kWindowStyle, kWindowExStyle, dpi_);
  SetWindowPos(window_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - outer.cx) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - outer.cy) / 2, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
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
    SendMessageW(window_, WM_CLOSE, 0, 0);
    return true;
  }
  return IsDialogMessageW(window_, &msg) != FALSE;
}

void MainWindow::RunOnWindowThread(const std::function<void()>& call) {
  SendMessageW(window_, kRunCallMessage, 0, reinterpret_cast<LPARAM>(&call));
}

std::string MainWindow::BoxText(ControlId box) {
  std::string text;
  RunOnWindowThread([&] { text = Utf8FromWide(WideWindowText(Control(box))); });
  return text;
}

void MainWindow::SetBoxText(ControlId box, std::string_view text) {
  const std::wstring wide = WideFromUtf8(text);
  RunOnWindowThread([&] { SetWindowTextW(Control(box), wide.c_str()); });
}

void MainWindow::SetCaption(std::string_view caption) {
  const std::wstring wide = WideFromUtf8(caption);
  RunOnWindowThread([&] { SetWindowTextW(window_, wide.c_str()); });
}

bool MainWindow::IsAlwaysOnTop() {
  bool onTop = false;
  RunOnWindowThread([&] { onTop = (GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; });
  return onTop;
}

RECT MainWindow::Frame() const {
  RECT frame{};
  GetWindowRect(window_, &frame);
  return frame;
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

std::optional<std::string> MainWindow::RememberedPasswordBytes() {
  std::optional<std::string> bytes;
  RunOnWindowThread([&] { bytes = remembered_.BytesWhileShown(PasswordBoxText()); });
  return bytes;
}

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MainWindow* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_ = window;
  } else {
    self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  }
  return self != nullptr ? self->HandleMessage(message, wParam, lParam)
                         : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return OnCreate() ? 0 : -1;
    case WM_COMMAND: OnCommand(static_cast<ControlId>(LOWORD(wParam)), HIWORD(wParam)); return 0;
    case WM_SYSCOMMAND:
      if (OnSystemCommand(wParam)) return 0;
      return DefWindowProcW(window_, message, wParam, lParam);
    case kRunCallMessage: OnRunCall(lParam); return 0;
    case WM_GETDPISCALEDSIZE:
      // Asked before WM_DPICHANGED (Windows 10 1703 on): the client area
      // scaled, the frame at the new DPI, so the suggested rectangle has
      // exactly that size.
      *reinterpret_cast<SIZE*>(lParam) = OuterSizeFor(MainClientSize(), kWindowStyle, kWindowExStyle, LOWORD(wParam));
      return TRUE;
    case WM_DPICHANGED: OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    default: return DefWindowProcW(window_, message, wParam, lParam);
  }
}

bool MainWindow::OnCreate() {
  // Placed for the window's DPI once all are there.
  for (const ControlSpec& entry : ControlTable()) {
    const std::wstring text = entry.caption ? WideText(*entry.caption, language()) : std::wstring();
    HWND control =
        CreateWindowExW(entry.exStyle, entry.windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | entry.style, 0, 0, 0, 0,
                        window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(entry.id)), instance_, nullptr);
    if (control == nullptr) return false;
  }
  dpi_ = WindowDpi(window_);
  LayOutForDpi();
  // The visual-styles edit masks with a dot unless told otherwise.
  SendMessageW(Control(ControlId::PasswordBox), EM_SETPASSWORDCHAR, '*', 0);
  SendMessageW(Control(ControlId::ConfirmationBox), EM_SETPASSWORDCHAR, '*', 0);
  SendMessageW(Control(ControlId::AlwaysOnTopBox), BM_SETCHECK, BST_CHECKED, 0);
  AddTooltips();
  queuedFiles_.Attach(instance_, window_, Control(ControlId::PathBox));
  AddLanguageMenu();
  ShowFormat();
  return true;
}

void MainWindow::OnCommand(ControlId control, WORD notification) {
  // Whoever changed the path box (typing, a drop, the command line, a job),
  // its tooltip lists what it holds now.
  if (control == ControlId::PathBox && notification == EN_CHANGE) queuedFiles_.Follow(language());
  if (notification != BN_CLICKED) return;
  switch (control) {
    case ControlId::BrowseButton: OnBrowse(); break;
    case ControlId::EncryptButton: OnEncrypt(); break;
    case ControlId::DecryptButton: OnDecrypt(); break;
    case ControlId::ShowPasswordBox: OnShowPassword(); break;
    case ControlId::AlwaysOnTopBox: OnAlwaysOnTop(); break;
    case ControlId::AboutButton: OnAbout(); break;
    case ControlId::RememberButton: OnRemember(); break;
    default: break;
  }
}

bool MainWindow::OnSystemCommand(WPARAM command) {
  for (const Language language : kEveryLanguage) {
    if ((command & 0xFFF0) == LanguageCommand(language)) {
      SwitchLanguage(language);
      return true;
    }
  }
  if ((command & 0xFFF0) == kStrongFormatCommand) {
    SwitchFormat();
    return true;
  }
  if ((command & 0xFFF0) == kAboutFormatsCommand) {
    ShowOwnMessage(Text::AboutFormatsText, MessageIcon::Information, Text::AboutFormatsTitle);
    return true;
  }
  return false;
}

void MainWindow::OnRunCall(LPARAM call) { (*reinterpret_cast<const std::function<void()>*>(call))(); }

void MainWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
  dpi_ = dpi;
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  LayOutForDpi();
}

// Places, font and icons for the window's DPI; the window's size is set by
// whoever chose the DPI.
void MainWindow::LayOutForDpi() {
  for (const ControlSpec& entry : ControlTable()) PlaceControl(Control(entry.id), entry.place, dpi_);
  font_.ApplyTo(window_, dpi_);
  HICON previousSmall = smallIcon_;
  HICON previousBig = bigIcon_;
  smallIcon_ = ProgramIconAt(instance_, Scaled(16, dpi_));
  bigIcon_ = ProgramIconAt(instance_, Scaled(32, dpi_));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
  if (previousSmall != nullptr) DestroyIcon(previousSmall);
  if (previousBig != nullptr) DestroyIcon(previousBig);
}

void MainWindow::OnDestroy() {
  RevokeDragDrop(window_);
  if (dropTarget_ != nullptr) dropTarget_->Release();
  dropTarget_ = nullptr;
  PostQuitMessage(0);
}

void MainWindow::OnBrowse() {
  browseDialog_.initialFolder = Utf8FromWide(ProgramFolder());
  browseDialog_.filter = Utf8FromWide(WideText(Text::AllFilesFilter, language()));
  if (!FitsSystemDialog(browseDialog_)) {
    ShowOwnMessage(Text::DialogPathTooLong, MessageIcon::Error, Text::ErrorTitle);
    return;
  }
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
    SendMessageW(Control(box), EM_SETPASSWORDCHAR, mask, 0);
    InvalidateRect(Control(box), nullptr, TRUE);
  }
}

void MainWindow::OnAlwaysOnTop() { SetAlwaysOnTop(IsChecked(ControlId::AlwaysOnTopBox)); }

void MainWindow::OnAbout() { ShowOwnMessage(Text::AboutText, MessageIcon::None, Text::AboutTitle); }

void MainWindow::OnRemember() {
  switch (passwordStore_.click()) {
    case PressResult::Remembered:
    case PressResult::Forgotten: return;
    case PressResult::NotSaved: ShowOwnMessage(Text::RememberNotSaved, MessageIcon::Error, Text::ErrorTitle); return;
    case PressResult::NotHeld: ShowOwnMessage(Text::RememberNotHeld, MessageIcon::Error, Text::ErrorTitle); return;
  }
}

void MainWindow::OnFilesDropped(const std::vector<std::wstring>& names) {
  std::vector<std::string> utf8Names;
  for (const std::wstring& name : names) utf8Names.push_back(Utf8FromWide(name));
  TakeNames(TakeHandedNames(utf8Names, NativeConventions(), language()));
}

void MainWindow::AddLanguageMenu() {
  HMENU menu = GetSystemMenu(window_, FALSE);
  if (menu == nullptr) return;
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  // Each language by its own name, so that it can be found in any of them.
  for (const Language language : kEveryLanguage) {
    AppendMenuW(menu, MF_STRING, LanguageCommand(language), WideText(Text::LanguageName, language).c_str());
  }
  const UINT first = LanguageCommand(kEveryLanguage[0]);
  const UINT last = LanguageCommand(kEveryLanguage[std::size(kEveryLanguage) - 1]);
  CheckMenuRadioItem(menu, first, last, LanguageCommand(language()), MF_BYCOMMAND);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kStrongFormatCommand, WideText(Text::StrongFormatMenu, language()).c_str());
  AppendMenuW(menu, MF_STRING, kAboutFormatsCommand, WideText(Text::AboutFormatsMenu, language()).c_str());
}

void MainWindow::SwitchFormat() {
  format_ = format() == FileFormat::Strong ? FileFormat::Compatible : FileFormat::Strong;
  ShowFormat();
  if (RememberFormat(*formatStore_, format()) == KeptChoice::NotSaved) {
    ShowOwnMessage(Text::FormatNotSaved, MessageIcon::Error, Text::ErrorTitle);
  }
}

void MainWindow::ShowFormat() {
  HMENU menu = GetSystemMenu(window_, FALSE);
  ModifyMenuW(menu, kStrongFormatCommand, MF_BYCOMMAND | MF_STRING, kStrongFormatCommand,
              WideText(Text::StrongFormatMenu, language()).c_str());
  ModifyMenuW(menu, kAboutFormatsCommand, MF_BYCOMMAND | MF_STRING, kAboutFormatsCommand,
              WideText(Text::AboutFormatsMenu, language()).c_str());
  CheckMenuItem(menu, kStrongFormatCommand,
                MF_BYCOMMAND | (format() == FileFormat::Strong ? MF_CHECKED : MF_UNCHECKED));
  SetTooltip(ControlId::EncryptButton, EncryptTooltipFor(format()));
}

void MainWindow::AddTooltips() {
  // Owned by no window: a popup the window owned would ride along in its
  // z-order, and Wine then keeps the window from becoming topmost again.
  tooltips_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance_, nullptr);
  if (tooltips_ == nullptr) return;  // the captions still say enough
  for (const ControlSpec& entry : ControlTable()) {
    if (!entry.tip) continue;
    std::wstring tip = WideText(*entry.tip, language());
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(Control(entry.id));
    tool.lpszText = tip.data();
    SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void MainWindow::SwitchLanguage(Language language) {
  const Language previous = this->language();
  if (language != previous) {
    language_ = language;
    ShowCaptions(previous);
  }
  HMENU menu = GetSystemMenu(window_, FALSE);
  CheckMenuRadioItem(menu, LanguageCommand(kEveryLanguage[0]),
                     LanguageCommand(kEveryLanguage[std::size(kEveryLanguage) - 1]), LanguageCommand(language),
                     MF_BYCOMMAND);
  // Kept even when the language did not change: the choice now holds over
  // the system's language and ZORVANEL_LANGUAGE at the next start.
  if (RememberLanguage(*languageStore_, language) == KeptChoice::NotSaved) {
    ShowOwnMessage(Text::LanguageNotSaved, MessageIcon::Error, Text::ErrorTitle);
  }
}

void MainWindow::ShowCaptions(Language previous) {
  for (const ControlSpec& entry : ControlTable()) {
    // The remember button's words come with its state, below.
    if (entry.id == ControlId::RememberButton) continue;
    HWND control = Control(entry.id);
    if (entry.caption && entry.id != ControlId::PathBox) {
      SetWindowTextW(control, WideText(*entry.caption, language()).c_str());
    }
    if (entry.tip) SetTooltip(entry.id, *entry.tip);
  }
  ShowFormat();
  // The path box's initial text is a hint while it stands there untouched.
  if (WideWindowText(Control(ControlId::PathBox)) == WideText(Text::PathBoxInitial, previous)) {
    SetWindowTextW(Control(ControlId::PathBox), WideText(Text::PathBoxInitial, language()).c_str());
  }
  queuedFiles_.Follow(language());
  // The remember button's caption is its state: the same state, new words.
  passwordStore_.SetCaptions(RememberCaptionsIn(language()));
  // A job's progress word stays until the job puts the product caption back.
  if (WideWindowText(window_) == WideText(Text::ProductCaption, previous)) {
    SetWindowTextW(window_, WideText(Text::ProductCaption, language()).c_str());
  }
}

void MainWindow::ShowOwnMessage(Text message, MessageIcon icon, Text title) {
  ShowMessage(*this, WideText(message, language()), icon, WideText(title, language()));
}

void MainWindow::RunCreatedSequence(std::wstring_view commandLine) {
  dropTarget_ = new DropTarget([this](const std::vector<std::wstring>& names) { OnFilesDropped(names); });
  // A window that cannot take drops still works; nothing to report.
  RegisterDragDrop(window_, dropTarget_);
  passwordStore_.restore();
  TakeCommandLinePath(commandLine);
}

void MainWindow::TakeCommandLinePath(std::wstring_view commandLine) {
  // Split over UTF-8, which splits exactly as the UTF-16 units would.
  // Several files sent to the program arrive as several arguments.
  const std::vector<std::string> arguments = SplitCommandLine(Utf8FromWide(commandLine));
  // No Windows name holds CR or LF, but a command line can: such an argument
  // is refused as the Linux window refuses it.
  TakeNames(PathBoxFromArguments(arguments, NativeConventions(), language()));
}

void MainWindow::TakeNames(const HandedNames& names) {
  if (names.pathBox) SetWindowTextW(Control(ControlId::PathBox), WideFromUtf8(*names.pathBox).c_str());
  if (names.refusal) {
    ShowMessage(*this, WideFromUtf8(*names.refusal), MessageIcon::Error, WideText(Text::ErrorTitle, language()));
  }
}

HWND MainWindow::Control(ControlId id) const { return GetDlgItem(window_, static_cast<int>(id)); }

bool MainWindow::IsChecked(ControlId box) const { return SendMessageW(Control(box), BM_GETCHECK, 0, 0) == BST_CHECKED; }

std::string MainWindow::PasswordBoxText() const {
  return Utf8FromWide(WideWindowText(Control(ControlId::PasswordBox)));
}

std::optional<std::string> MainWindow::ReadStoredPassword() { return remembered_.StoredForm(PasswordBoxText()); }

void MainWindow::ShowStoredPassword(std::string_view stored) {
  SetWindowTextW(Control(ControlId::PasswordBox), WideFromUtf8(remembered_.Restore(stored)).c_str());
}

void MainWindow::ShowStoredConfirmation(std::string_view stored) {
  SetWindowTextW(Control(ControlId::ConfirmationBox), WideFromUtf8(ShownStoredPassword(stored)).c_str());
}

std::string MainWindow::RememberButtonCaption() {
  return Utf8FromWide(WideWindowText(Control(ControlId::RememberButton)));
}

void MainWindow::SetRememberButtonCaption(std::string_view caption) {
  SetWindowTextW(Control(ControlId::RememberButton), WideFromUtf8(caption).c_str());
  // The tooltip says what the next press does, as the caption does.
  SetTooltip(ControlId::RememberButton, RememberTooltipFor(caption, language()));
}

void MainWindow::SetTooltip(ControlId id, Text tip) {
  if (tooltips_ == nullptr) return;
  std::wstring words = WideText(tip, language());
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(Control(id));
  tool.lpszText = words.data();
  SendMessageW(tooltips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace zorvanel
