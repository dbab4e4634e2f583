#include "app/win32/dpi_scaling.h"

#include "resource_ids.h"

namespace zorvanel {
namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// Windows 10 1607 and later; null on older systems.
FARPROC User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 != nullptr ? GetProcAddress(user32, name) : nullptr;
}

template <typename Function>
Function Lookup(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(User32Function(name)));
}

// The DPI every monitor had when the system was started: what the stock
// objects and older systems' windows are made for.
UINT SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kBaseDpi;
}

}  // namespace

UINT WindowDpi(HWND window) {
  static const auto getDpiForWindow = Lookup<GetDpiForWindowFunction>("GetDpiForWindow");
  const UINT dpi = getDpiForWindow != nullptr && window != nullptr ? getDpiForWindow(window) : 0;
  return dpi != 0 ? dpi : SystemDpi();
}

int Scaled(int length, UINT dpi) { return ScaledToDpi(length, static_cast<int>(dpi)); }

RECT ScaledRect(const PixelRect& place, UINT dpi) {
  const PixelRect scaled = ScaledToDpi(place, static_cast<int>(dpi));
  return {scaled.x, scaled.y, scaled.x + scaled.width, scaled.y + scaled.height};
}

SIZE OuterSizeFor(PixelSize client, DWORD style, DWORD exStyle, UINT dpi) {
  static const auto adjustForDpi = Lookup<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
  const PixelSize inside = ScaledToDpi(client, static_cast<int>(dpi));
  RECT frame{0, 0, inside.width, inside.height};
  // Without the function the frame is the system's, at the system's DPI,
  // which then is every window's.
  if (adjustForDpi == nullptr || !adjustForDpi(&frame, style, FALSE, exStyle, dpi)) {
    frame = {0, 0, inside.width, inside.height};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  }
  return {frame.right - frame.left, frame.bottom - frame.top};
}

PixelSize ClientForOuterAt96(PixelSize outer, DWORD style, DWORD exStyle) {
  const SIZE frame = OuterSizeFor({0, 0}, style, exStyle, kBaseDpi);
  return {outer.width - frame.cx, outer.height - frame.cy};
}

void PlaceControl(HWND control, const PixelRect& place, UINT dpi) {
  const RECT area = ScaledRect(place, dpi);
  SetWindowPos(control, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

DpiFont::~DpiFont() {
  if (owned_) DeleteObject(font_);
}

void DpiFont::ApplyTo(HWND window, UINT dpi) {
  auto* stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  LOGFONTW look{};
  HFONT made = nullptr;
  if (GetObjectW(stock, sizeof(look), &look) == sizeof(look)) {
    // The stock font is made for the system's DPI; its height at 96 dpi is
    // that height scaled back, and at dpi that scaled again.
    look.lfHeight = MulDiv(look.lfHeight, static_cast<int>(dpi), static_cast<int>(SystemDpi()));
    look.lfWidth = 0;
    made = CreateFontIndirectW(&look);
  }
  HFONT previous = owned_ ? font_ : nullptr;
  owned_ = made != nullptr;
  font_ = made != nullptr ? made : stock;
  const auto font = reinterpret_cast<WPARAM>(font_);
  SendMessageW(window, WM_SETFONT, font, FALSE);
  EnumChildWindows(
      window,
      [](HWND control, LPARAM newFont) -> BOOL {
        SendMessageW(control, WM_SETFONT, static_cast<WPARAM>(newFont), TRUE);
        return TRUE;
      },
      static_cast<LPARAM>(font));
  if (previous != nullptr) DeleteObject(previous);
}

HICON ProgramIconAt(HINSTANCE instance, int size) {
  return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(ZORVANEL_ICON), IMAGE_ICON, size, size, 0));
}

}  // namespace zorvanel
