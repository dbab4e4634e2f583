#include "app/window_layout.h"

#include <algorithm>
#include <array>

namespace zorvanel {
namespace {

using enum ControlKind;

constexpr bool kInFrame = true;
constexpr bool kOutside = false;
constexpr bool kTabStop = true;
constexpr bool kNoFocus = false;

constexpr std::array<ControlLayout, 13> kLayout{{
    {PathBox, {8, 8, 260, 20}, Text::PathBoxInitial, kOutside, kTabStop},
    {BrowseButton, {8, 32, 50, 20}, Text::BrowseCaption, kOutside, kTabStop},
    {EncryptButton, {60, 32, 50, 20}, Text::EncryptCaption, kOutside, kTabStop},
    {DecryptButton, {113, 32, 50, 20}, Text::DecryptCaption, kOutside, kTabStop},
    {AlwaysOnTopBox, {166, 32, 50, 20}, Text::OnTopCaption, kOutside, kTabStop, Text::OnTopTip},
    {AboutButton, {219, 32, 50, 20}, Text::AboutCaption, kOutside, kTabStop},
    {GroupFrame, {8, 53, 262, 79}, std::nullopt, kOutside, kNoFocus},
    {PasswordLabel, {15, 74, 32, 16}, Text::PasswordLabel, kInFrame, kNoFocus, Text::PasswordLabelTip},
    {PasswordBox, {48, 72, 144, 20}, std::nullopt, kInFrame, kTabStop},
    {ShowPasswordBox, {199, 71, 68, 24}, Text::ShowPasswordCaption, kInFrame, kTabStop, Text::ShowPasswordTip},
    {ConfirmLabel, {16, 102, 32, 16}, Text::ConfirmBoxLabel, kInFrame, kNoFocus, Text::ConfirmLabelTip},
    {ConfirmationBox, {48, 99, 144, 20}, std::nullopt, kInFrame, kTabStop},
    {RememberButton, {200, 99, 64, 20}, Text::RememberCaption, kInFrame, kTabStop, Text::RememberTip},
}};

}  // namespace

std::span<const ControlLayout> WindowLayout() { return kLayout; }

const ControlLayout& LayoutOf(ControlKind kind) {
  return *std::ranges::find(kLayout, kind, &ControlLayout::kind);
}

PixelRect PlaceInParent(const ControlLayout& control) {
  if (!control.inGroupFrame) return control.place;
  const PixelRect& frame = LayoutOf(GroupFrame).place;
  return {control.place.x - frame.x, control.place.y - frame.y, control.place.width, control.place.height};
}

}  // namespace zorvanel
