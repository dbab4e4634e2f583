// UserStore: one per-user string value (the registry on Windows, QSettings on
// Linux). No operation reports anything to the user.
#pragma once

#include <string>
#include <string_view>

namespace zorvanel {

class UserStore {
 public:
  virtual ~UserStore() = default;
  // True when the value exists, whatever its type.
  [[nodiscard]] virtual bool ValueExists() = 0;
  // The value's text; empty for another type or any failure.
  [[nodiscard]] virtual std::string ReadValue() = 0;
  // Creates the key when missing. True on success.
  virtual bool WriteValue(std::string_view text) = 0;
  // Removes the value; the key stays. True on success.
  virtual bool DeleteValue() = 0;
};

}  // namespace zorvanel
