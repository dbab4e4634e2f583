// ControlTable: every control of MainWindow with its class, styles, place and
// initial text, in the order Tab moves the focus: the window layout with the
// Win32 side of each control added. Places are client-area pixels; the
// controls drawn inside the group frame are children of the window too, so the
// frame never has to forward their notifications.
#pragma once

#include <windows.h>

#include <span>
#include <optional>

#include "app/win32/control_ids.h"
#include "app/window_layout.h"

namespace zorvanel {

struct ControlSpec {
  ControlId id;
  const wchar_t* windowClass;
  DWORD style;    // WS_CHILD | WS_VISIBLE are added when the control is made
  DWORD exStyle;
  PixelRect place;
  std::optional<Text> caption;  // in the window's language; none: empty
  std::optional<Text> tip;
};

[[nodiscard]] std::span<const ControlSpec> ControlTable();

}  // namespace zorvanel
