// Where the progress windows of jobs side by side stand: on the screen, clear
// of the main window and of each other, in the order slots take them.
#include "app/progress_placement.h"

#include <gtest/gtest.h>

namespace zorvanel {
namespace {

bool Meet(const ScreenRect& a, const ScreenRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

ScreenRect Frame(ScreenPoint place, int width, int height) {
  return {place.x, place.y, place.x + width, place.y + height};
}

TEST(ProgressPlacementTest, SlotsBelowThenAboveThenBesideTheMainWindow) {
  struct Case {
    const char* name;
    ScreenRect area;
    ScreenRect anchor;
    int width, height;
    std::vector<ScreenPoint> first;  // the first places, in slot order
    std::size_t count;
  };
  const Case cases[] = {
      // 1024 x 768, the main window centred: one below, one above; beside
      // would cover those.
      {"centred", {0, 0, 1024, 768}, {371, 298, 653, 469}, 356, 160, {{334, 477}, {334, 130}}, 2},
      // Near the bottom: nothing fits below, so above first, upwards.
      {"at the bottom", {0, 0, 1024, 768}, {371, 590, 653, 761}, 356, 160, {{334, 422}, {334, 254}, {334, 86}}, 0},
      // A larger screen: two below, then two above.
      {"larger", {0, 0, 1920, 1040}, {819, 434, 1101, 605}, 356, 160, {{782, 613}, {782, 781}, {782, 266}, {782, 98}},
       4},
      // A wide, low screen: then beside the window, left and right.
      {"wide", {0, 0, 2560, 500}, {1139, 170, 1421, 341}, 356, 160, {{1102, 2}, {775, 336}, {1429, 336}}, 3},
      // A screen too small for any: one place at the top, over the centre.
      {"no room", {0, 0, 300, 200}, {0, 0, 300, 200}, 356, 160, {{0, 0}}, 1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::vector<ScreenPoint> places = ProgressWindowPlaces(row.area, row.anchor, row.width, row.height);
    if (row.count != 0) {
      EXPECT_EQ(places.size(), row.count);
    }
    ASSERT_GE(places.size(), row.first.size());
    for (std::size_t index = 0; index < row.first.size(); ++index) {
      EXPECT_EQ(places[index].x, row.first[index].x) << index;
      EXPECT_EQ(places[index].y, row.first[index].y) << index;
    }
  }
}

TEST(ProgressPlacementTest, EveryPlaceIsOnTheScreenAndClearOfTheOthers) {
  const ScreenRect areas[] = {{0, 0, 1024, 768}, {0, 0, 1920, 1040}, {-1280, 0, 0, 1024}, {0, 0, 800, 600}};
  for (const ScreenRect& area : areas) {
    const ScreenRect anchor{(area.left + area.right) / 2 - 141, 300, (area.left + area.right) / 2 + 141, 471};
    const std::vector<ScreenPoint> places = ProgressWindowPlaces(area, anchor, 356, 160);
    ASSERT_FALSE(places.empty());
    for (std::size_t index = 0; index < places.size(); ++index) {
      const ScreenRect frame = Frame(places[index], 356, 160);
      EXPECT_GE(frame.left, area.left);
      EXPECT_LE(frame.right, area.right);
      EXPECT_GE(frame.top, area.top);
      EXPECT_LE(frame.bottom, area.bottom);
      EXPECT_FALSE(Meet(frame, anchor)) << index;
      for (std::size_t other = 0; other < index; ++other) {
        EXPECT_FALSE(Meet(frame, Frame(places[other], 356, 160))) << index << " and " << other;
      }
    }
    // More slots than places start over.
    EXPECT_EQ(ProgressWindowPlace(area, anchor, 356, 160, static_cast<int>(places.size())), places[0]);
  }
}

}  // namespace
}  // namespace zorvanel
