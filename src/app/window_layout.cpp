/*
 * Holds the fixed table of the main window's controls at 96 dpi and derives everything a front end
 * asks for from it. That covers lookup by kind, tooltip text, places scaled to a DPI, and places
 * relative to the group frame.
 */
#include "app/window_layout.h"

#include <algorithm>
#include <array>

namespace zorvanel {
namespace {

using enum ControlKind;

// These name the two flags of each row, so each row below reads as words.
constexpr bool kInFrame = true;
constexpr bool kOutside = false;
constexpr bool kTabStop = true;
constexpr bool kNoFocus = false;

// Rows stay in tab order, each kind appears exactly once, and a frame-held control's place is
// still in client coordinates until PlaceInParent converts it.
constexpr std::array<ControlLayout, 13> kLayout{{
    {PathBox, {8, 8, 260, 20}, Text::PathBoxInitial, kOutside, kTabStop},
    {BrowseButton, {8, 32, 50, 20}, Text::BrowseCaption, kOutside, kTabStop},
    {EncryptButton, {60, 32, 50, 20}, Text::EncryptCaption, kOutside, kTabStop},
    {DecryptButton, {113, 32, 50, 20}, Text::DecryptCaption, kOutside, kTabStop},
    {AlwaysOnTopBox, {166, 32, 50, 20}, Text::OnTopCaption, kOutside, kTabStop},
    {AboutButton, {219, 32, 50, 20}, Text::AboutCaption, kOutside, kTabStop},
    {GroupFrame, {8, 53, 262, 79}, std::nullopt, kOutside, kNoFocus},
    {PasswordLabel, {15, 74, 32, 16}, Text::PasswordLabel, kInFrame, kNoFocus},
    {PasswordBox, {48, 72, 144, 20}, std::nullopt, kInFrame, kTabStop},
    {ShowPasswordBox, {199, 71, 68, 24}, Text::ShowPasswordCaption, kInFrame, kTabStop},
    {ConfirmLabel, {16, 102, 32, 16}, Text::ConfirmLabel, kInFrame, kNoFocus},
    {ConfirmationBox, {48, 99, 144, 20}, std::nullopt, kInFrame, kTabStop},
    {RememberButton, {200, 99, 64, 20}, Text::RememberCaption, kInFrame, kTabStop},
}};

}  // namespace

std::span<const ControlLayout> WindowLayout() { return kLayout; }

const ControlLayout& LayoutOf(ControlKind kind) {
  // Each of the 13 kinds has exactly one row, so the lookup always finds one.
  return *std::ranges::find(kLayout, kind, &ControlLayout::kind);
}

std::optional<Text> TooltipOf(ControlKind kind) {
  switch (kind) {
    case BrowseButton:
      return Text::BrowseTooltip;
    case EncryptButton:
      // This is always the compatible wording; EncryptTooltipFor gives the strong one once that
      // format is picked.
      return Text::EncryptTooltip;
    case DecryptButton:
      return Text::DecryptTooltip;
    case AlwaysOnTopBox:
      return Text::OnTopTooltip;
    case AboutButton:
      return Text::AboutTooltip;
    case PasswordLabel:
      return Text::PasswordTooltip;
    case ShowPasswordBox:
      return Text::ShowPasswordTooltip;
    case ConfirmLabel:
      return Text::ConfirmTooltip;
    case RememberButton:
      return Text::RememberTooltip;
    // The path box, the frame and the two password boxes get no tooltip from here.
    case PathBox:
    case GroupFrame:
    case PasswordBox:
    case ConfirmationBox:
      break;
  }
  return std::nullopt;
}

int ScaledToDpi(int length, int dpi) {
  // Rounded to the nearest pixel, halves away from zero, as MulDiv does.
  const long long scaled = static_cast<long long>(length) * dpi;
  const long long half = kBaseDpi / 2;
  // At 144 dpi, a length of 1 gives 144 + 48 = 192, and 192 / 96 = 2, so 1.5 rounds up. A length
  // of -1 gives -2, which mirrors it.
  return static_cast<int>(scaled >= 0 ? (scaled + half) / kBaseDpi : -((-scaled + half) / kBaseDpi));
}

PixelRect ScaledToDpi(const PixelRect& place, int dpi) {
  // Widths come from scaled edges, so neighbours keep their gap. At 120 dpi the browse button runs
  // from 8 to 58, which scale to 10 and 73. The encrypt button starts at 60, which scales to 75,
  // so the 2-pixel gap stays.
  const int left = ScaledToDpi(place.x, dpi);
  const int top = ScaledToDpi(place.y, dpi);
  return {left, top, ScaledToDpi(place.x + place.width, dpi) - left, ScaledToDpi(place.y + place.height, dpi) - top};
}

PixelSize ScaledToDpi(PixelSize size, int dpi) { return {ScaledToDpi(size.width, dpi), ScaledToDpi(size.height, dpi)}; }

PixelRect PlaceInParent(const ControlLayout& control) {
  // Controls outside the frame keep client coordinates.
  if (!control.inGroupFrame) return control.place;
  const PixelRect& frame = LayoutOf(GroupFrame).place;
  // The frame's origin (8, 53) is subtracted: the password box at (48, 72) becomes (40, 19) inside
  // the frame.
  return {control.place.x - frame.x, control.place.y - frame.y, control.place.width, control.place.height};
}

}  // namespace zorvanel
