#include "app/win32/queued_files_tooltip.h"

#include <commctrl.h>

#include <string>

#include "app/queued_files.h"
#include "app/win32/window_text.h"
#include "platform/windows/wide_text.h"

namespace zorvanel {
namespace {

// Long enough to read a list of files; the system's limit for a tooltip.
constexpr WORD kShownMilliseconds = 32767;

}  // namespace

void QueuedFilesTooltip::Attach(HINSTANCE instance, HWND window, HWND pathBox) {
  window_ = window;
  pathBox_ = pathBox;
  // Owned by no window, like the window's other tooltips: a popup the window
  // owned would ride along in its z-order and keep it from becoming topmost again.
  tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (tooltip_ == nullptr) return;
  // A width limit makes the tooltip break its text at the line breaks.
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN));
  SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(kShownMilliseconds, 0));
}

void QueuedFilesTooltip::Follow(Language language) {
  if (tooltip_ == nullptr) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(pathBox_);
  SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  std::wstring tip =
      WideFromUtf8(QueuedFilesTip(Utf8FromWide(WideWindowText(pathBox_)), language));
  if (tip.empty()) return;
  tool.lpszText = tip.data();
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace zorvanel
