// DPI scaling for the program's own windows. They are laid out in 96-dpi
// units (the pixel tables of the window layout and the progress window) and
// drawn at the DPI of the monitor they stand on: places and sizes scaled, the
// frame the system's at that DPI, the default GUI font's face at the scaled
// height. The functions of newer systems are looked up at run time, so the
// program still starts where they are missing; it then draws at the system's
// DPI, which older systems use for every monitor.
#pragma once

#include <windows.h>

#include "app/window_layout.h"

namespace zorvanel {

// The DPI the window is drawn at now (96 at 100 %).
[[nodiscard]] UINT WindowDpi(HWND window);

// 96-dpi units at dpi.
[[nodiscard]] int Scaled(int length, UINT dpi);
[[nodiscard]] RECT ScaledRect(const PixelRect& place, UINT dpi);

// The outer size, frame and title bar included, of a window of this style
// whose client area is client (96-dpi units) at dpi.
[[nodiscard]] SIZE OuterSizeFor(PixelSize client, DWORD style, DWORD exStyle, UINT dpi);

// The client area (96-dpi units) of a window of this style whose outer size
// at 96 dpi is outer: the window keeps that outer size at 96 dpi, and this
// client area, scaled, at every other DPI.
[[nodiscard]] PixelSize ClientForOuterAt96(PixelSize outer, DWORD style, DWORD exStyle);

// Moves a child control to its place (96-dpi units) at dpi.
void PlaceControl(HWND control, const PixelRect& place, UINT dpi);

// A window's font: the default GUI font's face at its height scaled to a
// DPI, made again for each DPI. The font it replaces is deleted only once no
// control uses it any more.
class DpiFont {
 public:
  DpiFont() = default;
  ~DpiFont();
  DpiFont(const DpiFont&) = delete;
  DpiFont& operator=(const DpiFont&) = delete;

  // Makes the font for dpi (the stock font itself when it cannot be made)
  // and gives it to the window and every control in it.
  void ApplyTo(HWND window, UINT dpi);
  [[nodiscard]] HFONT handle() const { return font_; }

 private:
  HFONT font_ = nullptr;
  bool owned_ = false;
};

// The program's icon at size pixels, or null.
[[nodiscard]] HICON ProgramIconAt(HINSTANCE instance, int size);

}  // namespace zorvanel
