// FolderUserStore: one remembered value as a file in one folder (the portable
// program's own): the password holds the same enciphered text the registry
// value "password" holds, the language and the format their codes; no terminator. A write goes
// to a temporary file that then replaces the store, so a crash leaves the old
// store or the new one, never half of one. Refused writes are reported (the
// folder may be read-only); nothing is written to the registry.
#pragma once

#include <string>
#include <string_view>

#include "password/user_store.h"

namespace zorvanel {

// The stores' file names beside the program.
inline constexpr const char* kPortablePasswordFileName = "zorvanel-password.txt";
inline constexpr const char* kPortableLanguageFileName = "zorvanel-language.txt";
inline constexpr const char* kPortableFormatFileName = "zorvanel-format.txt";

class FolderUserStore final : public UserStore {
 public:
  FolderUserStore(const std::wstring& folder, std::string_view fileName);
  [[nodiscard]] bool ValueExists() override;
  [[nodiscard]] std::string ReadValue() override;
  bool WriteValue(std::string_view text) override;
  bool DeleteValue() override;
  [[nodiscard]] bool ReportsRefusedWrites() const override { return true; }

 private:
  std::wstring path_;
};

}  // namespace zorvanel
