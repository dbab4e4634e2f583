/*
 * Computes candidate top-left corners for progress windows with plain rectangle arithmetic. A
 * candidate is kept only if it lies inside the area and meets none of the rectangles already
 * taken, each of which is widened by the gap. ProgressWindowPlace recomputes the whole list on
 * every call and picks one place from it by slot.
 */
#include "app/progress_placement.h"

#include <algorithm>
#include <cstddef>

namespace zorvanel {
namespace {

ScreenRect At(ScreenPoint corner, int width, int height) {
  return {corner.x, corner.y, corner.x + width, corner.y + height};
}

ScreenRect Widened(const ScreenRect& rect) {
  return {rect.left - kProgressWindowGap, rect.top - kProgressWindowGap, rect.right + kProgressWindowGap,
          rect.bottom + kProgressWindowGap};
}

// Half-open overlap test: rectangles that only share an edge do not meet, so the widening on the
// taken side alone gives exactly one gap of clearance.
bool Meet(const ScreenRect& first, const ScreenRect& second) {
  return first.left < second.right && second.left < first.right && first.top < second.bottom &&
         second.top < first.bottom;
}

bool Inside(const ScreenRect& place, const ScreenRect& area) {
  return place.left >= area.left && place.top >= area.top && place.right <= area.right && place.bottom <= area.bottom;
}

}  // namespace

std::vector<ScreenPoint> ProgressWindowPlaces(const ScreenRect& area, const ScreenRect& anchor, int width,
                                              int height) {
  std::vector<ScreenPoint> places;
  std::vector<ScreenRect> taken{Widened(anchor)};
  const auto add = [&](int left, int top) {
    const ScreenRect place = At({left, top}, width, height);
    if (!Inside(place, area)) return;
    for (const ScreenRect& other : taken) {
      if (Meet(place, other)) return;
    }
    taken.push_back(Widened(place));
    places.push_back({left, top});
  };
  const int gap = kProgressWindowGap;
  const int step = height + gap;
  // Centred on the anchor but pulled back inside the area; the max keeps the upper bound from
  // falling below area.left when the window is wider than the area.
  const int centred =
      std::clamp((anchor.left + anchor.right) / 2 - width / 2, area.left, std::max(area.left, area.right - width));
  for (int top = anchor.bottom + gap; top + height <= area.bottom; top += step) add(centred, top);
  for (int top = anchor.top - gap - height; top >= area.top; top -= step) add(centred, top);
  for (int top = area.top; top + height <= area.bottom; top += step) {
    add(anchor.left - gap - width, top);
    add(anchor.right + gap, top);
  }
  if (places.empty()) places.push_back({centred, area.top});
  return places;
}

ScreenPoint ProgressWindowPlace(const ScreenRect& area, const ScreenRect& anchor, int width, int height, int slot) {
  const std::vector<ScreenPoint> places = ProgressWindowPlaces(area, anchor, width, height);
  // Negative slots count as 0; with three places, slot 4 gives places[1].
  return places[static_cast<std::size_t>(std::max(slot, 0)) % places.size()];
}

}  // namespace zorvanel
