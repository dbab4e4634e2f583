// MemoryUserStore: a per-user value as a plain optional string; can be told to
// refuse writes and to ask that a refused write be reported.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "password/user_store.h"

namespace zorvanel::testing {

class MemoryUserStore : public UserStore {
 public:
  bool ValueExists() override { return value.has_value(); }
  std::string ReadValue() override { return value.value_or(""); }
  bool WriteValue(std::string_view text) override {
    if (refuseWrites) return false;
    value = std::string(text);
    return true;
  }
  bool DeleteValue() override {
    const bool existed = value.has_value();
    value.reset();
    return existed;
  }

  bool ReportsRefusedWrites() const override { return reportsRefusals; }

  std::optional<std::string> value;
  bool refuseWrites = false;
  bool reportsRefusals = false;
};

}  // namespace zorvanel::testing
