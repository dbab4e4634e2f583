#include "app/win32/show_message.h"

#include <windows.h>

#include <string>

#include "app/win32/main_window.h"

namespace zorvanel {
namespace {

UINT IconStyle(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None:
      return 0;
    case MessageIcon::Error:
      return MB_ICONERROR;
    case MessageIcon::Information:
      return MB_ICONINFORMATION;
  }
  return 0;
}

// The captions a box about to open on this thread gets, set by a CBT hook:
// MessageBoxW draws and scales the box as it draws every box, and takes the
// new words on its own buttons.
struct ButtonCaptions {
  const std::wstring* goOn = nullptr;
  const std::wstring* stop = nullptr;
  bool set = false;
};
thread_local ButtonCaptions* captionsForNextBox = nullptr;

LRESULT CALLBACK CaptionButtons(int code, WPARAM wParam, LPARAM lParam) {
  ButtonCaptions* captions = captionsForNextBox;
  if (code == HCBT_ACTIVATE && captions != nullptr && !captions->set) {
    const HWND box = reinterpret_cast<HWND>(wParam);
    SetDlgItemTextW(box, IDOK, captions->goOn->c_str());
    SetDlgItemTextW(box, IDCANCEL, captions->stop->c_str());
    captions->set = true;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

bool AskQuestion(MainWindow& window, const std::wstring& text, const std::wstring& title, const std::wstring& goOn,
                 const std::wstring& stop) {
  ButtonCaptions captions{&goOn, &stop};
  captionsForNextBox = &captions;
  HHOOK hook = SetWindowsHookExW(WH_CBT, &CaptionButtons, nullptr, GetCurrentThreadId());
  window.BeforeMessageBox();
  const int pressed = MessageBoxW(nullptr, text.c_str(), title.c_str(),
                                  MB_OKCANCEL | MB_DEFBUTTON2 | MB_TASKMODAL | MB_ICONWARNING);
  window.AfterMessageBox();
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  captionsForNextBox = nullptr;
  return pressed == IDOK;
}

void ShowMessage(MainWindow& window, const std::wstring& text, MessageIcon icon, const std::wstring& title) {
  window.BeforeMessageBox();
  // MB_TASKMODAL with no owner disables the calling thread's windows only:
  // the window itself when called from its thread, nothing from a job's.
  MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | MB_TASKMODAL | IconStyle(icon));
  window.AfterMessageBox();
}

}  // namespace zorvanel
