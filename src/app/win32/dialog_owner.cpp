#include "app/win32/dialog_owner.h"

namespace zorvanel {

DialogOwner::DialogOwner(const RECT& over) {
  // Never shown; a tool window, so it has no taskbar button either.
  window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, over.left, over.top,
                            over.right - over.left, over.bottom - over.top, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
}

DialogOwner::~DialogOwner() {
  if (window_ != nullptr) DestroyWindow(window_);
}

}  // namespace zorvanel
