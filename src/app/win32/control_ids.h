// ControlId: the identifiers of MainWindow's controls. The UI-automation tests
// find the controls by these numbers, so they never change meaning.
#pragma once

#include "app/window_layout.h"

namespace zorvanel {

// Kept clear of IDOK and IDCANCEL, which the dialog manager sends for Enter.
enum class ControlId : int {
  PathBox = 1001,     // 编辑框1
  BrowseButton,       // 按钮1
  EncryptButton,      // 按钮2
  DecryptButton,      // 按钮3
  AlwaysOnTopBox,     // 选择框2
  AboutButton,        // 按钮4
  GroupFrame,         // 分组框1
  PasswordLabel,      // 标签1
  PasswordBox,        // 编辑框2
  ShowPasswordBox,    // 选择框1
  ConfirmLabel,       // 标签2
  ConfirmationBox,    // 编辑框3
  RememberButton,     // 按钮5
};

// The identifier of each control of the window layout.
constexpr ControlId ControlIdOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::PathBox: return ControlId::PathBox;
    case ControlKind::BrowseButton: return ControlId::BrowseButton;
    case ControlKind::EncryptButton: return ControlId::EncryptButton;
    case ControlKind::DecryptButton: return ControlId::DecryptButton;
    case ControlKind::AlwaysOnTopBox: return ControlId::AlwaysOnTopBox;
    case ControlKind::AboutButton: return ControlId::AboutButton;
    case ControlKind::GroupFrame: return ControlId::GroupFrame;
    case ControlKind::PasswordLabel: return ControlId::PasswordLabel;
    case ControlKind::PasswordBox: return ControlId::PasswordBox;
    case ControlKind::ShowPasswordBox: return ControlId::ShowPasswordBox;
    case ControlKind::ConfirmLabel: return ControlId::ConfirmLabel;
    case ControlKind::ConfirmationBox: return ControlId::ConfirmationBox;
    case ControlKind::RememberButton: return ControlId::RememberButton;
  }
  return ControlId::PathBox;  // not reached: every kind has its case above
}

// The language items of the window's system menu, one per language in the
// order of the text table's columns. The system keeps the low four bits of a
// system command for itself, and its own commands start at 0xF000.
inline constexpr unsigned kFirstLanguageCommand = 0x0100;
inline constexpr unsigned kLanguageCommandStep = 0x10;
// The format entries of the same menu: strong encryption (checked or not) and
// the box about the two formats.
inline constexpr unsigned kStrongFormatCommand = 0x0200;
inline constexpr unsigned kAboutFormatsCommand = 0x0210;

inline constexpr const char* kMainWindowClass = "ZorvanelMainWindow";
inline constexpr const wchar_t* kMainWindowClassName = L"ZorvanelMainWindow";

}  // namespace zorvanel
