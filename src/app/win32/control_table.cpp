#include "app/win32/control_table.h"

#include <utility>
#include <vector>

#include "texts/texts.h"

namespace zorvanel {
namespace {

// WS_TABSTOP comes from the layout: every control that takes the focus.
constexpr DWORD kEdit = ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD kPushButton = BS_PUSHBUTTON | BS_CENTER | BS_VCENTER;
// Without SS_LEFTNOWORDWRAP a 32-pixel label wraps after its first CJK glyph.
constexpr DWORD kLabel = SS_LEFTNOWORDWRAP;

struct Win32Look {
  const char* windowClass;
  DWORD style;
  DWORD exStyle;
};

Win32Look LookOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::PathBox:
      return {"EDIT", kEdit, WS_EX_CLIENTEDGE};
    case ControlKind::PasswordBox:
    case ControlKind::ConfirmationBox:
      return {"EDIT", kEdit | ES_PASSWORD, WS_EX_CLIENTEDGE};
    case ControlKind::AlwaysOnTopBox:
      return {"BUTTON", BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_CENTER | BS_VCENTER, 0};
    case ControlKind::ShowPasswordBox:
      return {"BUTTON", BS_AUTOCHECKBOX | BS_VCENTER, 0};
    case ControlKind::GroupFrame:
      return {"BUTTON", BS_GROUPBOX, 0};
    case ControlKind::PasswordLabel:
    case ControlKind::ConfirmLabel:
      return {"STATIC", kLabel, 0};
    case ControlKind::BrowseButton:
    case ControlKind::EncryptButton:
    case ControlKind::DecryptButton:
    case ControlKind::AboutButton:
    case ControlKind::RememberButton:
      break;
  }
  return {"BUTTON", kPushButton, 0};
}

ControlSpec SpecOf(const ControlLayout& control) {
  const Win32Look look = LookOf(control.kind);
  const DWORD tabStop = control.takesFocus ? WS_TABSTOP : 0;
  std::string text = control.caption ? std::string(TextOf(*control.caption, Charset::Cp936)) : std::string();
  return {ControlIdOf(control.kind), look.windowClass, look.style | tabStop, look.exStyle, control.place, std::move(text)};
}

std::vector<ControlSpec> MakeTable() {
  std::vector<ControlSpec> table;
  for (const ControlLayout& control : WindowLayout()) table.push_back(SpecOf(control));
  return table;
}

}  // namespace

std::span<const ControlSpec> ControlTable() {
  static const std::vector<ControlSpec> table = MakeTable();
  return table;
}

}  // namespace zorvanel
