// The Windows program: enters the program's folder, creates the window and
// runs its message loop until the window is gone.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <string>

#include "app/win32/main_window.h"
#include "app/win32/program_folder.h"
#include "app/win32/window_text.h"

namespace {

void PrepareWindowing() {
  // The tab classes bring the tooltips.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  OleInitialize(nullptr);  // drag and drop needs OLE on the window's thread
}

int RunMessageLoop(zorvanel::MainWindow& window) {
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (window.PreTranslate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  zorvanel::EnterProgramFolder();
  PrepareWindowing();
  // Never deleted: jobs still running may use it until the process ends.
  auto* window = new zorvanel::MainWindow(instance);
  if (!window->Create(GetCommandLineW())) {
    const std::wstring message = zorvanel::WideText(zorvanel::Text::CannotCreateWindow, window->language());
    MessageBoxW(nullptr, message.c_str(), L"Zorvanel", MB_OK | MB_ICONERROR);
    return -1;
  }
  return RunMessageLoop(*window);
}
