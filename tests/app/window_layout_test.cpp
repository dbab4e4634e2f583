/*
 * Pins the window's fixed layout at 96 dpi and how it scales. WindowLayout() yields the controls
 * in tab order, each with a place, an optional caption, a frame flag and a focus flag.
 * LayoutOf(kind) returns a reference into that same sequence, and PlaceInParent moves a framed
 * control's place into the group frame's coordinates. ScaledToDpi scales lengths, sizes and rects,
 * a rect edge by edge. The later tests check that at the usual DPIs every control stays inside the
 * client area and its frame, and that separate controls never overlap.
 */
#include "app/window_layout.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <ostream>
#include <string>

#include "texts/texts.h"

namespace zorvanel {

// Failed checks show a place as its numbers.
void PrintTo(const PixelRect& place, std::ostream* out) {
  *out << '{' << place.x << ", " << place.y << ", " << place.width << ", " << place.height << '}';
}

namespace {

// One expected control. TextOf(caption) must yield exactly the words, so a change to the texts
// shows up here as well as a change to the layout.
struct Row {
  ControlKind kind;
  PixelRect place;
  std::optional<Text> caption;
  const char* words;  // the caption's words; nullptr for none
  bool inGroupFrame;
  bool takesFocus;
};

// The window as it has always been drawn, in tab order: the rows with
// takesFocus set are the stops Tab visits, top to bottom, coming round.
const Row kRows[] = {
    {ControlKind::PathBox, {8, 8, 260, 20}, Text::PathBoxInitial, "可直接拖拽文件到这里", false, true},
    {ControlKind::BrowseButton, {8, 32, 50, 20}, Text::BrowseCaption, "选择", false, true},
    {ControlKind::EncryptButton, {60, 32, 50, 20}, Text::EncryptCaption, "加密", false, true},
    {ControlKind::DecryptButton, {113, 32, 50, 20}, Text::DecryptCaption, "解密", false, true},
    {ControlKind::AlwaysOnTopBox, {166, 32, 50, 20}, Text::OnTopCaption, "置顶", false, true},
    {ControlKind::AboutButton, {219, 32, 50, 20}, Text::AboutCaption, "关于", false, true},
    {ControlKind::GroupFrame, {8, 53, 262, 79}, std::nullopt, nullptr, false, false},
    {ControlKind::PasswordLabel, {15, 74, 32, 16}, Text::PasswordLabel, "密码：", true, false},
    {ControlKind::PasswordBox, {48, 72, 144, 20}, std::nullopt, nullptr, true, true},
    {ControlKind::ShowPasswordBox, {199, 71, 68, 24}, Text::ShowPasswordCaption, "查看密码", true, true},
    {ControlKind::ConfirmLabel, {16, 102, 32, 16}, Text::ConfirmLabel, "确认：", true, false},
    {ControlKind::ConfirmationBox, {48, 99, 144, 20}, std::nullopt, nullptr, true, true},
    {ControlKind::RememberButton, {200, 99, 64, 20}, Text::RememberCaption, "记住密码", true, true},
};

TEST(WindowLayout, EveryControlInTabOrderWithItsPlaceAndCaption) {
  const auto layout = WindowLayout();
  // The sizes must match before indexing, so a control added or dropped fails here instead of
  // reading past kRows.
  ASSERT_EQ(layout.size(), std::size(kRows));
  for (std::size_t index = 0; index < layout.size(); ++index) {
    const ControlLayout& control = layout[index];
    const Row& row = kRows[index];
    SCOPED_TRACE(index);
    EXPECT_EQ(control.kind, row.kind);
    EXPECT_EQ(control.place, row.place);
    EXPECT_EQ(control.caption, row.caption);
    if (control.caption) {
      EXPECT_EQ(TextOf(*control.caption), row.words);
    }
    EXPECT_EQ(control.inGroupFrame, row.inGroupFrame);
    EXPECT_EQ(control.takesFocus, row.takesFocus);
    // Address equality shows that LayoutOf(kind) returns the very element of WindowLayout(). Each
    // kind therefore appears once, and lookup and iteration see the same data.
    EXPECT_EQ(&LayoutOf(row.kind), &control);
  }
}

TEST(WindowLayout, WindowSizes) {
  EXPECT_EQ(kClientSize, (PixelSize{278, 140}));
  EXPECT_EQ(kOuterSize, (PixelSize{282, 171}));
}

// Within the client area, and within the frame for the controls it holds,
// which it comes before (a front end may make them its children).
TEST(WindowLayout, ControlsLieInsideWhatHoldsThem) {
  const PixelRect frame = LayoutOf(ControlKind::GroupFrame).place;
  bool frameSeen = false;
  for (const ControlLayout& control : WindowLayout()) {
    SCOPED_TRACE(static_cast<int>(control.kind));
    // frameSeen turns true on the frame's own row, which is not itself inGroupFrame. Only framed
    // controls listed after the frame pass the order check.
    frameSeen = frameSeen || control.kind == ControlKind::GroupFrame;
    const PixelRect& place = control.place;
    EXPECT_TRUE(place.x >= 0 && place.y >= 0 && place.x + place.width <= kClientSize.width &&
                place.y + place.height <= kClientSize.height);
    if (!control.inGroupFrame) continue;
    EXPECT_TRUE(frameSeen);
    EXPECT_TRUE(place.x >= frame.x && place.y >= frame.y && place.x + place.width <= frame.x + frame.width &&
                place.y + place.height <= frame.y + frame.height);
  }
}

// Framed controls are shifted by the frame's origin (8, 53), so the password label at {15, 74}
// becomes {7, 21}. Controls outside the frame, and the frame itself, keep their client places.
TEST(WindowLayout, PlaceInParentIsRelativeToTheGroupFrameForItsControls) {
  const struct {
    ControlKind kind;
    PixelRect inParent;
  } cases[] = {
      {ControlKind::PathBox, {8, 8, 260, 20}},
      {ControlKind::GroupFrame, {8, 53, 262, 79}},
      {ControlKind::PasswordLabel, {7, 21, 32, 16}},
      {ControlKind::PasswordBox, {40, 19, 144, 20}},
      {ControlKind::ShowPasswordBox, {191, 18, 68, 24}},
      {ControlKind::ConfirmLabel, {8, 49, 32, 16}},
      {ControlKind::ConfirmationBox, {40, 46, 144, 20}},
      {ControlKind::RememberButton, {192, 46, 64, 20}},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(static_cast<int>(item.kind));
    EXPECT_EQ(PlaceInParent(LayoutOf(item.kind)), item.inParent);
  }
}

// The DPIs of the usual display settings: 100, 125, 150, 175 and 200 %.
constexpr int kDpis[] = {96, 120, 144, 168, 192};

// At 168 dpi the factor is 1.75. For {113, 32, 50, 20} the left edge 197.75 rounds to 198 and the
// right edge 285.25 to 285, so the width is 87, not 87.5 rounded to 88. Two controls sharing an
// edge at 96 dpi still share it.
TEST(WindowLayout, PlacesScaleWithTheDpiEdgeByEdge) {
  const struct {
    int dpi;
    PixelRect at96;
    PixelRect scaled;
  } cases[] = {
      {96, {113, 32, 50, 20}, {113, 32, 50, 20}},
      {120, {8, 8, 260, 20}, {10, 10, 325, 25}},
      // 137.5 rounds up to 138 and 203.75 to 204: each edge on its own.
      {120, {60, 32, 50, 20}, {75, 40, 63, 25}},
      {120, {113, 32, 50, 20}, {141, 40, 63, 25}},
      {144, {8, 8, 260, 20}, {12, 12, 390, 30}},
      {144, {15, 74, 32, 16}, {23, 111, 48, 24}},
      {168, {113, 32, 50, 20}, {198, 56, 87, 35}},
      {192, {199, 71, 68, 24}, {398, 142, 136, 48}},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.dpi);
    EXPECT_EQ(ScaledToDpi(item.at96, item.dpi), item.scaled);
  }
}

// Lengths round half away from zero. At 144 dpi, 11 gives 16.5 → 17, −11 gives −16.5 → −17 and 1
// gives 1.5 → 2. At 120 dpi, −11 gives −13.75 → −14, and the client width 278 gives 347.5 → 348.
TEST(WindowLayout, LengthsAndSizesScaleToTheNearestPixel) {
  const struct {
    int length, dpi, scaled;
  } lengths[] = {
      {11, 96, 11}, {11, 144, 17}, {1, 144, 2}, {-12, 120, -15}, {-11, 120, -14}, {-11, 144, -17}, {0, 192, 0},
  };
  for (const auto& item : lengths) {
    SCOPED_TRACE(::testing::Message() << item.length << " at " << item.dpi);
    EXPECT_EQ(ScaledToDpi(item.length, item.dpi), item.scaled);
  }
  EXPECT_EQ(ScaledToDpi(kClientSize, 96), kClientSize);
  EXPECT_EQ(ScaledToDpi(kClientSize, 120), (PixelSize{348, 175}));
  EXPECT_EQ(ScaledToDpi(kClientSize, 144), (PixelSize{417, 210}));
  EXPECT_EQ(ScaledToDpi(kClientSize, 192), (PixelSize{556, 280}));
}

// True when inner lies within outer; their edges may coincide.
bool Inside(const PixelRect& inner, const PixelRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// True when the rects share no area: one lies wholly left of, right of, above or below the other.
// Rects that only touch along an edge count as apart.
bool Apart(const PixelRect& a, const PixelRect& b) {
  return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
}

// At every DPI the scaled window holds what it held at 96 dpi: every control
// inside the client area and the frame, and no two controls that stand apart
// at 96 dpi touching.
TEST(WindowLayout, ScaledLayoutKeepsEveryControlInsideAndApart) {
  for (const int dpi : kDpis) {
    SCOPED_TRACE(dpi);
    const PixelSize client = ScaledToDpi(kClientSize, dpi);
    const PixelRect frame = ScaledToDpi(LayoutOf(ControlKind::GroupFrame).place, dpi);
    for (const ControlLayout& control : WindowLayout()) {
      SCOPED_TRACE(static_cast<int>(control.kind));
      const PixelRect place = ScaledToDpi(control.place, dpi);
      EXPECT_TRUE(Inside(place, {0, 0, client.width, client.height}));
      if (control.inGroupFrame) {
        EXPECT_TRUE(Inside(place, frame));
      }
      for (const ControlLayout& other : WindowLayout()) {
        // Only pairs that are apart at 96 dpi are checked, so the frame and the controls it
        // encloses are skipped. Rounding must not make any separate pair overlap.
        if (&other == &control || !Apart(control.place, other.place)) continue;
        EXPECT_TRUE(Apart(place, ScaledToDpi(other.place, dpi))) << static_cast<int>(other.kind);
      }
    }
  }
}

}  // namespace
}  // namespace zorvanel
