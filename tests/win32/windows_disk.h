// Disk and registry helpers for the UI tests: in code page 936 through the
// ANSI functions, the way older builds saw names, and through the wide
// functions for names no code page holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvanel::ui {

// A fresh folder under the Windows temporary folder, removed with its content.
class WindowsTempFolder {
 public:
  WindowsTempFolder();
  ~WindowsTempFolder();
  WindowsTempFolder(const WindowsTempFolder&) = delete;
  WindowsTempFolder& operator=(const WindowsTempFolder&) = delete;
  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] std::string File(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
};

[[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
[[nodiscard]] bool FileExists(const std::string& path);
// The names in a folder (code page 936), sorted; none for a folder not there.
[[nodiscard]] std::vector<std::string> NamesIn(const std::string& folder);
[[nodiscard]] std::vector<std::uint8_t> Bytes(const std::string& text);

// The same through the wide functions, for names no code page holds.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::wstring& path);
bool WriteWholeFile(const std::wstring& path, const std::vector<std::uint8_t>& bytes);
[[nodiscard]] bool FileExists(const std::wstring& path);
[[nodiscard]] std::vector<std::uint8_t> SampleContent(std::size_t size, std::uint32_t seed);

// A Windows path for a path of the build machine (Wine shows "/" as Z:).
[[nodiscard]] std::string WindowsPathOf(const std::string& path);

// HKEY_CURRENT_USER "software\qoxtv" and its value "password".
struct StoredPassword {
  bool keyExists = false;
  bool valueExists = false;
  unsigned long type = 0;
  std::string data;  // the raw bytes, terminator included
};
[[nodiscard]] StoredPassword ReadStoredPassword();
// The remembered language: "zh" or "en", REG_SZ; nothing when none is stored.
[[nodiscard]] std::optional<std::string> StoredLanguage(unsigned long* type = nullptr);
void StoreLanguage(const std::string& code);
// Removes the whole key: the password and the language.
void RemoveStoredPasswordKey();

}  // namespace zorvanel::ui
