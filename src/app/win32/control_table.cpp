#include "app/win32/control_table.h"

#include <array>

#include "texts/texts.h"

namespace zorvanel {
namespace {

constexpr DWORD kEdit = WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD kPushButton = WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER;
// Without SS_LEFTNOWORDWRAP a 32-pixel label wraps after its first CJK glyph.
constexpr DWORD kLabel = SS_LEFTNOWORDWRAP;

std::string Cp936(Text text) { return std::string(TextOf(text, Charset::Cp936)); }

std::array<ControlSpec, 13> MakeTable() {
  return {{
      {ControlId::PathBox, "EDIT", kEdit, WS_EX_CLIENTEDGE, 8, 8, 260, 20, Cp936(Text::PathBoxInitial)},
      {ControlId::BrowseButton, "BUTTON", kPushButton, 0, 8, 32, 50, 20, Cp936(Text::BrowseCaption)},
      {ControlId::EncryptButton, "BUTTON", kPushButton, 0, 60, 32, 50, 20, Cp936(Text::EncryptCaption)},
      {ControlId::DecryptButton, "BUTTON", kPushButton, 0, 113, 32, 50, 20, Cp936(Text::DecryptCaption)},
      {ControlId::AlwaysOnTopBox, "BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_CENTER | BS_VCENTER, 0,
       166, 32, 50, 20, Cp936(Text::OnTopCaption)},
      {ControlId::AboutButton, "BUTTON", kPushButton, 0, 219, 32, 50, 20, Cp936(Text::AboutCaption)},
      {ControlId::GroupFrame, "BUTTON", BS_GROUPBOX, 0, 8, 53, 262, 79, std::string()},
      {ControlId::PasswordLabel, "STATIC", kLabel, 0, 15, 74, 32, 16, Cp936(Text::PasswordLabel)},
      {ControlId::PasswordBox, "EDIT", kEdit | ES_PASSWORD, WS_EX_CLIENTEDGE, 48, 72, 144, 20, std::string()},
      {ControlId::ShowPasswordBox, "BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX | BS_VCENTER, 0, 199, 71, 68, 24,
       Cp936(Text::ShowPasswordCaption)},
      {ControlId::ConfirmLabel, "STATIC", kLabel, 0, 16, 102, 32, 16, Cp936(Text::ConfirmLabel)},
      {ControlId::ConfirmationBox, "EDIT", kEdit | ES_PASSWORD, WS_EX_CLIENTEDGE, 48, 99, 144, 20, std::string()},
      {ControlId::RememberButton, "BUTTON", kPushButton, 0, 200, 99, 64, 20, Cp936(Text::RememberCaption)},
  }};
}

}  // namespace

std::span<const ControlSpec> ControlTable() {
  static const std::array<ControlSpec, 13> table = MakeTable();
  return table;
}

}  // namespace zorvanel
