/*
 * Keeps one named string value under the current user's registry key. OpenKey opens the key for a
 * single call and closes it when the call ends. Reads accept plain and expandable strings, expand
 * environment references in the latter, and return UTF-8. Writes store the text as a plain wide
 * string and create the key when it cannot be opened. Deleting falls back to removing a subkey of
 * the value's name.
 */
#include "app/win32/registry_user_store.h"

#include <windows.h>

#include <vector>

#include "platform/windows/wide_text.h"

namespace zorvanel {
namespace {

// The key of every value; a value's whole path is the key, a backslash and
// the value's name.
constexpr const wchar_t* kKey = L"software\\qoxtv";

// Owns one key handle for a scope. A null handle means the open failed, and the destructor then
// closes nothing; copying is deleted so the handle is closed once.
class OpenKey {
 public:
  explicit OpenKey(REGSAM access) {
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, access, &key_) != ERROR_SUCCESS) key_ = nullptr;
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

// The first call asks for the needed size in units, terminator included, and the second expands
// into a buffer one unit larger. If either call fails the result is empty text, which ReadValue
// then returns.
std::wstring ExpandedText(const std::wstring& text) {
  const DWORD size = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
  if (size == 0) return std::wstring();
  std::vector<wchar_t> expanded(size + 1);
  if (ExpandEnvironmentStringsW(text.c_str(), expanded.data(), size + 1) == 0) return std::wstring();
  return std::wstring(expanded.data());
}

}  // namespace

// Queries only the value's size, so a value of any type counts as existing.
bool RegistryUserStore::ValueExists() {
  OpenKey key(KEY_READ);
  if (key.get() == nullptr) return false;
  DWORD type = 0;
  DWORD size = 0;
  return RegQueryValueExW(key.get(), valueName_.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
}

std::string RegistryUserStore::ReadValue() {
  OpenKey key(KEY_READ);
  if (key.get() == nullptr) return std::string();
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key.get(), valueName_.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    return std::string();
  }
  // Any other type, such as a number or binary data, reads as empty text.
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::string();
  // A spare zero unit: a value stored without its terminator still ends.
  std::vector<wchar_t> data(size / sizeof(wchar_t) + 2, L'\0');
  // The size passed in is still the byte count from the first query, so the spare units are never
  // written and stay zero. For example, 10 bytes give 7 units, the last two of them zero.
  if (RegQueryValueExW(key.get(), valueName_.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
      ERROR_SUCCESS) {
    return std::string();
  }
  const std::wstring text(data.data());
  return Utf8FromWide(type == REG_EXPAND_SZ ? ExpandedText(text) : text);
}

bool RegistryUserStore::WriteValue(std::string_view text) {
  HKEY handle = nullptr;
  // Opening for write is tried first; the key is created only when that open fails.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_WRITE, &handle) != ERROR_SUCCESS &&
      RegCreateKeyW(HKEY_CURRENT_USER, kKey, &handle) != ERROR_SUCCESS) {
    return false;
  }
  OpenKey key(handle);
  const std::wstring data = WideFromUtf8(text);
  // The byte count includes the terminating zero unit: 5 characters give (5 + 1) * 2 = 12 bytes.
  return RegSetValueExW(key.get(), valueName_.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                        static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool RegistryUserStore::DeleteValue() {
  bool deleted = false;
  {
    // The inner scope closes the key before the fallback below deletes a key beneath it.
    OpenKey key(KEY_WRITE);
    deleted = key.get() != nullptr && RegDeleteValueW(key.get(), valueName_.c_str()) == ERROR_SUCCESS;
  }
  if (deleted) return true;
  // A key of the value's name (the whole path as a key) goes instead.
  const std::wstring valuePath = std::wstring(kKey) + L"\\" + valueName_;
  // A failure here reports false and leaves the registry as it was.
  return RegDeleteKeyW(HKEY_CURRENT_USER, valuePath.c_str()) == ERROR_SUCCESS;
}

}  // namespace zorvanel
