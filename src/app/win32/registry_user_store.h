// RegistryUserStore: one remembered value under HKEY_CURRENT_USER
// "software\qoxtv": "password" (the enciphered password), "language" (the
// window's language code) or "format" (the format it encrypts in). The value's text is ASCII, so the wide registry
// functions store exactly the text the ANSI ones always did. Reports nothing;
// a failure leaves the registry as it was.
#pragma once

#include <string>
#include <string_view>

#include "password/user_store.h"

namespace zorvanel {

inline constexpr const wchar_t* kPasswordValueName = L"password";
inline constexpr const wchar_t* kLanguageValueName = L"language";
inline constexpr const wchar_t* kFormatValueName = L"format";

class RegistryUserStore final : public UserStore {
 public:
  explicit RegistryUserStore(const wchar_t* valueName) : valueName_(valueName) {}
  [[nodiscard]] bool ValueExists() override;
  [[nodiscard]] std::string ReadValue() override;
  bool WriteValue(std::string_view text) override;
  bool DeleteValue() override;

 private:
  std::wstring valueName_;
};

}  // namespace zorvanel
