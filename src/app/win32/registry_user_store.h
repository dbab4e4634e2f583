// RegistryUserStore: the remembered password's value "password" under
// HKEY_CURRENT_USER "software\qoxtv", read and written with the ANSI registry
// functions. Reports nothing; a failure leaves the registry as it was.
#pragma once

#include <string>
#include <string_view>

#include "password/user_store.h"

namespace zorvanel {

class RegistryUserStore final : public UserStore {
 public:
  [[nodiscard]] bool ValueExists() override;
  [[nodiscard]] std::string ReadValue() override;
  bool WriteValue(std::string_view text) override;
  bool DeleteValue() override;
};

}  // namespace zorvanel
