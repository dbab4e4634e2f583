// ControlId: the identifiers of MainWindow's controls. The UI-automation tests
// find the controls by these numbers, so they never change meaning.
#pragma once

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

inline constexpr const char* kMainWindowClass = "ZorvanelMainWindow";

}  // namespace zorvanel
