/*
 * Draws the window of one job. Open registers the class once, creates the window on the calling
 * thread with this object as its creation data, builds the controls, sizes everything for the
 * window's DPI and starts a timer. Each tick hands the job's shared ProgressState and the view to
 * LookAt, whose answer chooses between waiting, hiding, showing, showing the failure and ending.
 * The Cancel button, Esc on the window or on the button, and the close box all lead to Cancel. The
 * object lives exactly as long as its window: WM_NCDESTROY deletes it, so End's DestroyWindow is
 * its last use.
 */
#include "app/win32/progress_window.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "app/progress_placement.h"
#include "app/progress_slots.h"
#include "app/win32/window_text.h"
#include "app/window_layout.h"
#include "platform/windows/wide_text.h"
#include "resource_ids.h"

namespace zorvanel {
namespace {

// Timer ids only need to differ within one window, and subclass ids only for one subclass
// procedure, so both can be 1.
constexpr UINT_PTR kLookTimer = 1;
constexpr UINT_PTR kCancelSubclass = 1;

// OuterSizeFor gets these same styles at Open and on WM_GETDPISCALEDSIZE, so the frame it adds
// matches the frame the window really has.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// Unowned and an app window: a taskbar button of its own.
constexpr DWORD kWindowExStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;

// The inside of the window, in 96-dpi units, as the main window's layout is.
constexpr int kMargin = 10;
constexpr int kClientWidth = 340;
constexpr int kLineHeight = 16;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
// The Cancel button ends at 98 + 24 = 122, which leaves the 10-unit margin below it.
constexpr int kClientHeight = 132;

struct ControlPlace {
  ProgressControlId id;
  const wchar_t* windowClass;
  DWORD style;
  PixelRect place;
};

constexpr int kLineWidth = kClientWidth - 2 * kMargin;
// Cancel's left edge is 340 - 10 - 80 = 250, so its right edge meets the right margin; each line
// is 340 - 2 * 10 = 320 wide.
const ControlPlace kControls[] = {
    {ProgressControlId::Stage, L"STATIC", SS_LEFT | SS_NOPREFIX, {kMargin, 10, kLineWidth, kLineHeight}},
    {ProgressControlId::File, L"STATIC", SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, {kMargin, 30, kLineWidth, kLineHeight}},
    {ProgressControlId::Bar, PROGRESS_CLASSW, 0, {kMargin, 52, kLineWidth, kLineHeight}},
    {ProgressControlId::Detail, L"STATIC", SS_LEFT | SS_NOPREFIX, {kMargin, 74, kLineWidth, kLineHeight}},
    {ProgressControlId::Cancel, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP,
     {kClientWidth - kMargin - kButtonWidth, 98, kButtonWidth, kButtonHeight}},
};

ScreenRect ScreenRectOf(const RECT& rect) {
  return {static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
          static_cast<int>(rect.bottom)};
}

// The static flag makes every later Open skip both steps; the progress bar class must be set up by
// InitCommonControlsEx before any bar is created.
void RegisterProgressClass(HINSTANCE instance, WNDPROC procedure) {
  static bool registered = false;
  if (registered) return;
  registered = true;
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  // The program's icon, when the module has one, on the taskbar button too.
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(ZORVANEL_ICON));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kProgressWindowClassName;
  RegisterClassExW(&windowClass);
}

}  // namespace

HWND ProgressWindow::Open(std::shared_ptr<ProgressState> state, Language language, HWND anchor,
                          TaskbarProgressMaker taskbar) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterProgressClass(instance, &ProgressWindow::WindowProc);
  // Heap-allocated because the window owns it: WindowProc stores it at WM_NCCREATE and deletes it
  // at WM_NCDESTROY.
  auto* self = new ProgressWindow(std::move(state), language, anchor, std::move(taskbar));
  // Sized for its DPI once it exists and has one.
  CreateWindowExW(kWindowExStyle, kProgressWindowClassName, L"", kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                  nullptr, nullptr, instance, self);
  // window_ is only set by WindowProc during WM_NCCREATE, so null here means the window was never
  // made.
  if (self->window_ == nullptr) {
    delete self;  // the job runs on without a display
    return nullptr;
  }
  self->CreateControls();
  // The window was created with no size; only now does it get the outer size whose inside is 340
  // by 132 units at its DPI.
  const UINT dpi = WindowDpi(self->window_);
  const SIZE outer = OuterSizeFor({kClientWidth, kClientHeight}, kWindowStyle, kWindowExStyle, dpi);
  SetWindowPos(self->window_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  self->LayOutForDpi(dpi);
  SetTimer(self->window_, kLookTimer, static_cast<UINT>(kLookEvery.count()), nullptr);
  return self->window_;
}

ProgressWindow::ProgressWindow(std::shared_ptr<ProgressState> state, Language language, HWND anchor,
                               TaskbarProgressMaker taskbar)
    : state_(std::move(state)), language_(language), anchor_(anchor), makeTaskbar_(std::move(taskbar)) {}

ProgressWindow::~ProgressWindow() {
  if (slot_ >= 0) FreeProgressSlot(slot_);
}

LRESULT CALLBACK ProgressWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ProgressWindow* self = nullptr;
  // The pointer goes into the window's user data so later messages find it; messages arriving
  // before WM_NCCREATE find none and go to the default procedure.
  if (message == WM_NCCREATE) {
    self = static_cast<ProgressWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_ = window;
  } else {
    self = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  }
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The user data is cleared before the delete, so any message arriving afterward finds null.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    delete self;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->HandleMessage(message, wParam, lParam);
}

// Esc pressed while Cancel has the focus reaches the button, not the window.
LRESULT CALLBACK ProgressWindow::CancelButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                  DWORD_PTR data) {
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
    reinterpret_cast<ProgressWindow*>(data)->Cancel();
    return 0;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(button, &ProgressWindow::CancelButtonProc, kCancelSubclass);
  return DefSubclassProc(button, message, wParam, lParam);
}

LRESULT ProgressWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The taskbar's registered message has no fixed value, so it cannot be a case label and is
  // compared before the switch.
  if (message == TaskbarButtonCreatedMessage()) {
    OnTaskbarButtonCreated();
    return 0;
  }
  switch (message) {
    case WM_TIMER:
      if (wParam == kLookTimer) Look();
      return 0;
    case WM_COMMAND:
      // The Cancel button's id is IDCANCEL, so its clicks arrive here.
      if (LOWORD(wParam) == IDCANCEL) Cancel();
      return 0;
    case WM_KEYDOWN:
      if (wParam != VK_ESCAPE) break;
      Cancel();
      return 0;
    case WM_CLOSE:
      // The window stays until its job has ended; closing it asks the job to stop.
      Cancel();
      return 0;
    case WM_GETDPISCALEDSIZE:
      *reinterpret_cast<SIZE*>(lParam) =
          OuterSizeFor({kClientWidth, kClientHeight}, kWindowStyle, kWindowExStyle, LOWORD(wParam));
      return TRUE;
    case WM_DPICHANGED: {
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
      LayOutForDpi(LOWORD(wParam));
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void ProgressWindow::CreateControls() {
  for (const ControlPlace& entry : kControls) {
    CreateWindowExW(0, entry.windowClass, L"", WS_CHILD | WS_VISIBLE | entry.style, 0, 0, 0, 0, window_,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(entry.id)), GetModuleHandleW(nullptr), nullptr);
  }
  // A range of 0 to 100 lets PBM_SETPOS take the percent as it is.
  SendMessageW(Control(ProgressControlId::Bar), PBM_SETRANGE32, 0, 100);
  SetControlText(ProgressControlId::Cancel, WideText(Text::CancelCaption, language_));
  // The subclass data carries this object, which is how CancelButtonProc reaches Cancel.
  SetWindowSubclass(Control(ProgressControlId::Cancel), &ProgressWindow::CancelButtonProc, kCancelSubclass,
                    reinterpret_cast<DWORD_PTR>(this));
}

// The window's size is set by whoever chose the DPI: Open, or the system's
// suggestion when the window moved to a monitor of another DPI.
void ProgressWindow::LayOutForDpi(UINT dpi) {
  for (const ControlPlace& entry : kControls) {
    if (HWND control = Control(entry.id)) PlaceControl(control, entry.place, dpi);
  }
  font_.ApplyTo(window_, dpi);
}

// What shows is the policy's (ProgressPolicy); the window only draws it.
void ProgressWindow::Look() {
  // The policy is told whether the window is visible, was ever shown and already shows its
  // failure; Show then reads the title, percent, file line and detail from view_.
  switch (LookAt(*state_, view_, {IsWindowVisible(window_) != FALSE, everShown_, failureShown_})) {
    case ProgressStep::Wait: return;
    case ProgressStep::Hide: return Hide();
    case ProgressStep::Show: return Show();
    case ProgressStep::ShowFailure: return ShowFailure();
    case ProgressStep::Close: return End();
  }
}

void ProgressWindow::Show() {
  const std::wstring title = WideFromUtf8(view_.Title(language_));
  percent_ = view_.Percent();
  const std::wstring percent = std::to_wstring(percent_) + L"%";
  // With 42 percent the stage line is the title, two spaces and 42%, while the caption puts 42%
  // first and the title after.
  SetControlText(ProgressControlId::Stage, title + L"  " + percent);
  SetControlText(ProgressControlId::File, WideFromUtf8(view_.FileLine(language_)));
  SendMessageW(Control(ProgressControlId::Bar), PBM_SETPOS, static_cast<WPARAM>(percent_), 0);
  // While cancelling, the detail line keeps the cancelling text that Cancel put there.
  if (!cancelling_) SetControlText(ProgressControlId::Detail, WideFromUtf8(view_.Detail(language_)));
  const std::wstring caption = percent + L" " + title;
  if (WideWindowText(window_) != caption) SetWindowTextW(window_, caption.c_str());
  ShowOnTaskbar();
  if (IsWindowVisible(window_)) return;
  // The window is placed only on going from hidden to shown, so a visible window stays where it
  // is.
  PlaceInFreeSlot();
  // Not activated: the user may be typing in the main window meanwhile.
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  UpdateWindow(window_);
  everShown_ = true;
}

// The bar and the taskbar button turn to their error state and stay so
// while the job tells the user why; a window never shown stays hidden.
void ProgressWindow::ShowFailure() {
  failureShown_ = true;
  SendMessageW(Control(ProgressControlId::Bar), PBM_SETSTATE, PBST_ERROR, 0);
  EnableWindow(Control(ProgressControlId::Cancel), FALSE);
  SetControlText(ProgressControlId::Detail, WideText(Text::ErrorTitle, language_));
  if (taskbar_) taskbar_->SetError();
  // Only a window that was shown before and is hidden now is brought back to show its failure.
  if (!everShown_ || IsWindowVisible(window_)) return;
  PlaceInFreeSlot();
  ShowWindow(window_, SW_SHOWNOACTIVATE);
}

void ProgressWindow::Hide() { ShowWindow(window_, SW_HIDE); }

void ProgressWindow::Cancel() {
  // After the job has ended, or once cancelling has begun, further calls do nothing, so the state
  // is asked to stop at most once.
  if (state_->Ended() || cancelling_) return;
  state_->Cancel();
  cancelling_ = true;
  EnableWindow(Control(ProgressControlId::Cancel), FALSE);
  SetControlText(ProgressControlId::Detail, WideText(Text::CancellingCaption, language_));
}

void ProgressWindow::End() {
  KillTimer(window_, kLookTimer);
  if (taskbar_) taskbar_->Clear();
  DestroyWindow(window_);  // deletes this
}

// The slot's place (ProgressPlacement) for the window's size on the work area.
void ProgressWindow::PlaceInFreeSlot() {
  // The slot is taken on the first placement and kept until the destructor frees it, so a window
  // shown again returns to the same slot.
  if (slot_ < 0) slot_ = TakeFreeProgressSlot();
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  RECT anchor{};
  // Without an anchor window, or when its rectangle cannot be read, an empty rectangle at the
  // middle of the work area is used: for a 1920 by 1040 area at the origin, the point 960, 520.
  if (anchor_ == nullptr || !GetWindowRect(anchor_, &anchor)) {
    const LONG middleX = (area.left + area.right) / 2;
    const LONG middleY = (area.top + area.bottom) / 2;
    anchor = {middleX, middleY, middleX, middleY};
  }
  RECT frame{};
  GetWindowRect(window_, &frame);
  const ScreenPoint place = ProgressWindowPlace(ScreenRectOf(area), ScreenRectOf(anchor), frame.right - frame.left,
                                                frame.bottom - frame.top, slot_);
  SetWindowPos(window_, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The taskbar has made (or made again) the window's button: it shows where
// the job is.
void ProgressWindow::OnTaskbarButtonCreated() {
  // The taskbar object is made at the first button only; taskbarPercent_ is reset so a rebuilt
  // button gets the percent again, and a failure already shown is set on it again.
  if (!taskbar_ && makeTaskbar_) taskbar_ = makeTaskbar_(window_);
  taskbarPercent_ = -1;
  ShowOnTaskbar();
  if (taskbar_ && failureShown_) taskbar_->SetError();
}

void ProgressWindow::ShowOnTaskbar() {
  if (!taskbar_ || taskbarPercent_ == percent_) return;
  taskbarPercent_ = percent_;
  taskbar_->SetValue(percent_);
}

HWND ProgressWindow::Control(ProgressControlId id) const { return GetDlgItem(window_, static_cast<int>(id)); }

void ProgressWindow::SetControlText(ProgressControlId id, const std::wstring& text) const {
  HWND control = Control(id);
  // Text is only set when it differs, so a tick that changes nothing does not redraw the control.
  if (WideWindowText(control) != text) SetWindowTextW(control, text.c_str());
}

}  // namespace zorvanel
