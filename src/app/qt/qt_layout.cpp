/*
 * Maps each control kind to the object name its widget is given. Anything that looks controls up
 * by name depends on these strings staying as they are.
 */
#include "qt_layout.h"

namespace zorvanel::qt {

// Each returned literal has static storage, so callers may keep the pointer for the whole run.
const char* ObjectNameOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::PathBox: return "pathBox";
    case ControlKind::BrowseButton: return "browseButton";
    case ControlKind::EncryptButton: return "encryptButton";
    case ControlKind::DecryptButton: return "decryptButton";
    case ControlKind::AlwaysOnTopBox: return "onTopBox";
    case ControlKind::AboutButton: return "aboutButton";
    case ControlKind::GroupFrame: return "groupBox";
    case ControlKind::PasswordLabel: return "passwordLabel";
    case ControlKind::PasswordBox: return "passwordBox";
    case ControlKind::ShowPasswordBox: return "showPasswordBox";
    case ControlKind::ConfirmLabel: return "confirmLabel";
    case ControlKind::ConfirmationBox: return "confirmationBox";
    case ControlKind::RememberButton: return "rememberButton";
  }
  return "";  // not reached: every kind has its case above
}

}  // namespace zorvanel::qt
