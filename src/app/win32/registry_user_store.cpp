#include "app/win32/registry_user_store.h"

#include <windows.h>

#include <vector>

namespace zorvanel {
namespace {

// One path names the value; its last backslash splits key from value name.
constexpr const char* kPasswordValuePath = "software\\qoxtv\\password";
constexpr const char* kKey = "software\\qoxtv";
constexpr const char* kValueName = "password";

class OpenKey {
 public:
  explicit OpenKey(REGSAM access) {
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, access, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  explicit OpenKey(HKEY key) : key_(key) {}
  ~OpenKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  [[nodiscard]] HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

std::string ExpandedText(const std::string& text) {
  const DWORD size = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
  if (size == 0) return std::string();
  std::vector<char> expanded(size + 1);
  if (ExpandEnvironmentStringsA(text.c_str(), expanded.data(), size + 1) == 0) return std::string();
  return std::string(expanded.data());
}

}  // namespace

bool RegistryUserStore::ValueExists() {
  OpenKey key(KEY_READ);
  if (key.get() == nullptr) return false;
  DWORD type = 0;
  DWORD size = 0;
  return RegQueryValueExA(key.get(), kValueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
}

std::string RegistryUserStore::ReadValue() {
  OpenKey key(KEY_READ);
  if (key.get() == nullptr) return std::string();
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExA(key.get(), kValueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::string();
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::string();
  // One spare zero byte: a value stored without its terminator still ends.
  std::vector<BYTE> data(size + 1, 0);
  if (RegQueryValueExA(key.get(), kValueName, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) {
    return std::string();
  }
  const std::string text(reinterpret_cast<const char*>(data.data()));
  if (type == REG_EXPAND_SZ) return ExpandedText(text);
  return type == REG_SZ ? text : std::string();
}

bool RegistryUserStore::WriteValue(std::string_view text) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_WRITE, &handle) != ERROR_SUCCESS &&
      RegCreateKeyA(HKEY_CURRENT_USER, kKey, &handle) != ERROR_SUCCESS) {
    return false;
  }
  OpenKey key(handle);
  const std::string data(text);
  return RegSetValueExA(key.get(), kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                        static_cast<DWORD>(data.size() + 1)) == ERROR_SUCCESS;
}

bool RegistryUserStore::DeleteValue() {
  bool deleted = false;
  {
    OpenKey key(KEY_WRITE);
    deleted = key.get() != nullptr && RegDeleteValueA(key.get(), kValueName) == ERROR_SUCCESS;
  }
  if (deleted) return true;
  return RegDeleteKeyA(HKEY_CURRENT_USER, kPasswordValuePath) == ERROR_SUCCESS;
}

}  // namespace zorvanel
