// UserStore: one per-user string value (the registry on Windows, QSettings on
// Linux, or a file beside a portable program), named when the store is made.
// A window keeps one store for each value it remembers: the password and the
// language. No operation reports anything to the user itself.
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
  // True when a refused write must reach the user. The registry and the Qt
  // settings keep their failures silent; a folder beside the program is one a
  // user can make read-only, and then should hear that nothing was kept.
  [[nodiscard]] virtual bool ReportsRefusedWrites() const { return false; }
};

}  // namespace zorvanel
