// SettingsUserStore: a remembered value's per-user store on Linux, a string
// value under "software/qoxtv" ("password", "language", "format") in the user's
// configuration folder (QSettings, $XDG_CONFIG_HOME/zorvanel/zorvanel.conf, by default
// ~/.config/zorvanel/zorvanel.conf; start-up has already removed a relative
// $XDG_CONFIG_HOME, see xdg_folders.h). The value deciphers with a key anyone
// can read, so the file, whichever value is written, is the user's alone: the folder 0700 and the file
// 0600, made so before the first byte is written and put right when found wider.
#pragma once

#include <QString>

#include "password/user_store.h"

namespace zorvanel::qt {

inline constexpr auto kPasswordValue = "software/qoxtv/password";
inline constexpr auto kLanguageValue = "software/qoxtv/language";
inline constexpr auto kFormatValue = "software/qoxtv/format";

class SettingsUserStore final : public UserStore {
 public:
  // valuePath: kPasswordValue, kLanguageValue or kFormatValue.
  explicit SettingsUserStore(const char* valuePath) : valuePath_(QString::fromLatin1(valuePath)) {}

  [[nodiscard]] bool ValueExists() override;
  [[nodiscard]] std::string ReadValue() override;
  bool WriteValue(std::string_view text) override;
  bool DeleteValue() override;

 private:
  QString valuePath_;
};

}  // namespace zorvanel::qt
