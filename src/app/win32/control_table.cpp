/*
 * Builds the Win32 control table once from the window layout, adding each kind's window class,
 * styles, extended styles and tooltip; a function-local static holds it, so every call returns a
 * view of the same vector.
 */
#include "app/win32/control_table.h"

#include <vector>

namespace zorvanel {
namespace {

// WS_TABSTOP comes from the layout: every control that takes the focus.
constexpr DWORD kEdit = ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD kPushButton = BS_PUSHBUTTON | BS_CENTER | BS_VCENTER;
// Without SS_LEFTNOWORDWRAP a 32-pixel label wraps after its first CJK glyph;
// SS_NOTIFY lets it see the mouse, so its tooltip can show.
constexpr DWORD kLabel = SS_LEFTNOWORDWRAP | SS_NOTIFY;

struct Win32Look {
  const wchar_t* windowClass;
  DWORD style;
  DWORD exStyle;
};

Win32Look LookOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::PathBox:
      return {L"EDIT", kEdit, WS_EX_CLIENTEDGE};
    case ControlKind::PasswordBox:
    case ControlKind::ConfirmationBox:
      return {L"EDIT", kEdit | ES_PASSWORD, WS_EX_CLIENTEDGE};
    case ControlKind::AlwaysOnTopBox:
      // BS_PUSHLIKE draws the always-on-top check box as a button that stays pressed while
      // checked.
      return {L"BUTTON", BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_CENTER | BS_VCENTER, 0};
    case ControlKind::ShowPasswordBox:
      return {L"BUTTON", BS_AUTOCHECKBOX | BS_VCENTER, 0};
    case ControlKind::GroupFrame:
      return {L"BUTTON", BS_GROUPBOX, 0};
    case ControlKind::PasswordLabel:
    case ControlKind::ConfirmLabel:
      return {L"STATIC", kLabel, 0};
    case ControlKind::BrowseButton:
    case ControlKind::EncryptButton:
    case ControlKind::DecryptButton:
    case ControlKind::AboutButton:
    case ControlKind::RememberButton:
      // The push buttons fall through to the shared push-button look after the switch.
      break;
  }
  return {L"BUTTON", kPushButton, 0};
}

// Combines a kind's look with the layout's place, caption and focus flag into one spec.
ControlSpec SpecOf(const ControlLayout& control) {
  const Win32Look look = LookOf(control.kind);
  const DWORD tabStop = control.takesFocus ? WS_TABSTOP : 0;
  return {ControlIdOf(control.kind), look.windowClass, look.style | tabStop, look.exStyle, control.place,
          control.caption, TooltipOf(control.kind)};
}

std::vector<ControlSpec> MakeTable() {
  std::vector<ControlSpec> table;
  for (const ControlLayout& control : WindowLayout()) table.push_back(SpecOf(control));
  return table;
}

}  // namespace

std::span<const ControlSpec> ControlTable() {
  // Built on the first call; the span stays valid because the vector is static.
  static const std::vector<ControlSpec> table = MakeTable();
  return table;
}

}  // namespace zorvanel
