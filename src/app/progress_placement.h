// ProgressPlacement: where the progress windows of jobs running side by side
// stand, worked out over plain rectangles for both windows. Slots are taken
// below the main window, as many as the screen has room for; then above it;
// then beside it; each place on the screen and clear of the main window and
// of every other place by a gap. A window's slot comes from ProgressSlots.
#pragma once

#include <vector>

namespace zorvanel {

// Screen pixels; right and bottom lie just outside, as with Windows' RECT.
struct ScreenRect {
  int left, top, right, bottom;
  bool operator==(const ScreenRect&) const = default;
};

struct ScreenPoint {
  int x, y;
  bool operator==(const ScreenPoint&) const = default;
};

inline constexpr int kProgressWindowGap = 8;

// The places, in the order slots take them, for windows of this size within
// area, clear of anchor (the main window) and of each other. Never empty:
// with no room at all, the top of the area above the main window's centre.
[[nodiscard]] std::vector<ScreenPoint> ProgressWindowPlaces(const ScreenRect& area, const ScreenRect& anchor,
                                                            int width, int height);

// The place of a slot: more slots than places start over at the first.
[[nodiscard]] ScreenPoint ProgressWindowPlace(const ScreenRect& area, const ScreenRect& anchor, int width, int height,
                                              int slot);

}  // namespace zorvanel
