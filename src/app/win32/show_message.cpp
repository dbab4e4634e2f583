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

}  // namespace

void ShowMessage(MainWindow& window, const std::wstring& text, MessageIcon icon, const std::wstring& title) {
  window.BeforeMessageBox();
  // MB_TASKMODAL with no owner disables the calling thread's windows only:
  // the window itself when called from its thread, nothing from a job's.
  MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | MB_TASKMODAL | IconStyle(icon));
  window.AfterMessageBox();
}

}  // namespace zorvanel
