// SettingsUserStore: the remembered password's per-user store on Linux, the
// string value "password" under "software/qoxtv" in the user's configuration
// folder (QSettings, $XDG_CONFIG_HOME/zorvanel/zorvanel.conf, by default
// ~/.config/zorvanel/zorvanel.conf; start-up has already removed a relative
// $XDG_CONFIG_HOME, see xdg_folders.h). The value deciphers with a key anyone
// can read, so the file is the user's alone: the folder 0700 and the file
// 0600, made so before the first byte is written and put right when found wider.
#pragma once

#include "password/user_store.h"

namespace zorvanel::qt {

class SettingsUserStore final : public UserStore {
 public:
  [[nodiscard]] bool ValueExists() override;
  [[nodiscard]] std::string ReadValue() override;
  bool WriteValue(std::string_view text) override;
  bool DeleteValue() override;
};

}  // namespace zorvanel::qt
