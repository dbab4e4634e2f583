// SettingsUserStore: the remembered password's per-user store on Linux, the
// string value "password" under "software/qoxtv" in the user's configuration
// folder (QSettings, ~/.config/zorvanel/zorvanel.conf).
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
