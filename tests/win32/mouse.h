// Mouse: moves and clicks as the mouse would, by the system's input queue, so
// the window under the pointer gets them as from a user's hand.
#pragma once

#include <windows.h>

namespace zorvanel::ui {

// The middle of a window on the screen.
[[nodiscard]] POINT CentreOf(HWND window);
// The top-level window the system finds at a point of the screen: the one a
// click there would reach.
[[nodiscard]] HWND WindowSeenAt(POINT point);

void MoveMouseTo(POINT point);
// Leaves the mouse in the screen's lower right corner, where it shows no
// tooltip over the windows later tests open and read off the screen.
void ParkMouse();
// Moves there, then presses and lets go of the left button.
void ClickAt(POINT point);

}  // namespace zorvanel::ui
