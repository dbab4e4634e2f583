// WindowLayout: the main window as both front ends draw it. Every control in
// the order Tab moves the focus, with its place in client-area pixels, its
// caption, whether the group frame holds it and whether it takes the focus.
// Each front end adds only its own side: window classes and styles, widgets.
#pragma once

#include <optional>
#include <span>

#include "texts/texts.h"

namespace zorvanel {

enum class ControlKind {
  PathBox,
  BrowseButton,
  EncryptButton,
  DecryptButton,
  AlwaysOnTopBox,  // a check box drawn as a button that stays pressed
  AboutButton,
  GroupFrame,
  PasswordLabel,
  PasswordBox,
  ShowPasswordBox,
  ConfirmLabel,
  ConfirmationBox,
  RememberButton,
};

struct PixelRect {
  int x, y, width, height;
  bool operator==(const PixelRect&) const = default;
};

struct PixelSize {
  int width, height;
  bool operator==(const PixelSize&) const = default;
};

struct ControlLayout {
  ControlKind kind;
  PixelRect place;              // in the window's client area
  std::optional<Text> caption;  // caption, label or initial text
  bool inGroupFrame;
  bool takesFocus;
};

// The window's outer size on the desktop it was drawn for, frame included; it
// places the window. The client area is that minus a thin frame and the title
// bar, and holds every control with an even margin.
inline constexpr PixelSize kOuterSize{282, 171};
inline constexpr PixelSize kClientSize{278, 140};

// The places and sizes above are for a screen of 96 dots per inch (100 %).
// A window drawn at another DPI scales them: each edge of a place is scaled
// and rounded on its own, so controls that meet at 96 dpi still meet, and
// those apart stay apart, at every DPI.
inline constexpr int kBaseDpi = 96;
[[nodiscard]] int ScaledToDpi(int length, int dpi);
[[nodiscard]] PixelRect ScaledToDpi(const PixelRect& place, int dpi);
[[nodiscard]] PixelSize ScaledToDpi(PixelSize size, int dpi);

// The controls in tab order; the group frame comes before those it holds.
[[nodiscard]] std::span<const ControlLayout> WindowLayout();
[[nodiscard]] const ControlLayout& LayoutOf(ControlKind kind);

// The control's full wording, shown as its tooltip: a caption may have to be
// short to fit its control in some language. The remember button's follows
// its caption (RememberTooltip, ForgetTooltip); this gives the first.
[[nodiscard]] std::optional<Text> TooltipOf(ControlKind kind);

// The place relative to the control's parent: the group frame's origin for
// the controls it holds, the client area's for the others.
[[nodiscard]] PixelRect PlaceInParent(const ControlLayout& control);

}  // namespace zorvanel
