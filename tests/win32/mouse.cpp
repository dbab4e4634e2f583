/*
 * Fakes pointer input through SendInput with absolute coordinates, scaling screen pixels onto the
 * 0 to 65535 range; ClickAt moves first so that the press and release land where the pointer
 * already is.
 */
#include "win32/mouse.h"

namespace zorvanel::ui {
namespace {

// Absolute input runs from 0 to 65535 over the screen.
LONG Normalised(LONG coordinate, int screenSize) {
  // On a 1920-pixel screen, x 0 gives 960 / 1919 = 0 and x 1919 gives 65535, so both edges map
  // exactly.
  return static_cast<LONG>((coordinate * 65535LL + screenSize / 2) / (screenSize - 1));
}

void SendMouse(DWORD flags, POINT point) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = Normalised(point.x, GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = Normalised(point.y, GetSystemMetrics(SM_CYSCREEN));
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof(input));
}

}  // namespace

POINT CentreOf(HWND window) {
  RECT area{};
  GetWindowRect(window, &area);
  return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

HWND WindowSeenAt(POINT point) {
  HWND found = WindowFromPoint(point);
  return found != nullptr ? GetAncestor(found, GA_ROOT) : nullptr;
}

void MoveMouseTo(POINT point) { SendMouse(MOUSEEVENTF_MOVE, point); }

void ParkMouse() { MoveMouseTo({GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1}); }

void ClickAt(POINT point) {
  MoveMouseTo(point);
  SendMouse(MOUSEEVENTF_LEFTDOWN, point);
  SendMouse(MOUSEEVENTF_LEFTUP, point);
}

}  // namespace zorvanel::ui
