// ControlTable: every control of MainWindow with its class, styles, place and
// initial text, in the order Tab moves the focus. Places are client-area
// pixels; the controls drawn inside the group frame are children of the
// window too, so the frame never has to forward their notifications.
#pragma once

#include <windows.h>

#include <span>
#include <string>

#include "app/win32/control_ids.h"

namespace zorvanel {

struct ControlSpec {
  ControlId id;
  const char* windowClass;
  DWORD style;    // WS_CHILD | WS_VISIBLE are added when the control is made
  DWORD exStyle;
  int x, y, width, height;
  std::string text;  // code page 936
};

[[nodiscard]] std::span<const ControlSpec> ControlTable();

}  // namespace zorvanel
