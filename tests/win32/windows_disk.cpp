/*
 * Helpers that the UI tests use to set up and inspect the disk and the registry. Files are read
 * and written whole, through either the ANSI or the wide Win32 functions, and the two families
 * behave alike. WindowsTempFolder makes a folder with a random name when it is built and deletes
 * it, with everything in it, when it is destroyed. The registry helpers work on HKEY_CURRENT_USER
 * "software\qoxtv": its "password" and "language" values, and removing the whole key.
 */
#include "win32/windows_disk.h"

#include <windows.h>

#include <algorithm>
#include <random>

namespace zorvanel::ui {
namespace {

// The walk goes depth first: each entry's attributes are reset, subfolders are emptied through
// recursion and files are deleted, and then the folder itself is removed.
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA entry{};
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      // Resetting to FILE_ATTRIBUTE_NORMAL clears read-only, which would otherwise block
      // DeleteFileA and RemoveDirectoryA.
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveTree(path);
      } else {
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
  }
  // RemoveDirectoryA removes only empty folders, so this runs after the contents are gone.
  RemoveDirectoryA(folder.c_str());
}

}  // namespace

WindowsTempFolder::WindowsTempFolder() {
  char base[MAX_PATH] = {};
  // GetTempPathA returns a path ending in a backslash, so the name is appended directly.
  GetTempPathA(MAX_PATH, base);
  std::random_device entropy;
  for (;;) {
    path_ = std::string(base) + "zorvanel-ui-" + std::to_string(entropy());
    // A failed CreateDirectoryA, such as one for a name already taken, just tries another random
    // number.
    if (CreateDirectoryA(path_.c_str(), nullptr)) return;
  }
}

WindowsTempFolder::~WindowsTempFolder() { RemoveTree(path_); }

// The share flags let it read a file that another handle has open for writing.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<std::uint8_t> bytes(GetFileSize(file, nullptr));
  DWORD read = 0;
  // An empty file skips ReadFile; read stays 0, which matches the size, so an empty vector is
  // returned.
  const BOOL ok = bytes.empty() || ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  // A failed or short read gives nullopt rather than partial bytes.
  if (!ok || read != bytes.size()) return std::nullopt;
  return bytes;
}

bool WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // CREATE_ALWAYS truncates an existing file, so the result holds exactly these bytes; an empty
  // vector gives an empty file and returns true.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    // The "." and ".." entries are skipped, and the sort makes the order independent of the file
    // system.
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

// Same steps as the narrow version, through CreateFileW.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<std::uint8_t> bytes(GetFileSize(file, nullptr));
  DWORD read = 0;
  const BOOL ok = bytes.empty() || ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  if (!ok || read != bytes.size()) return std::nullopt;
  return bytes;
}

bool WriteWholeFile(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The chars are copied one by one as bytes, with no terminator added.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The output depends only on size and seed: each byte is the low 8 bits of one mt19937 draw, so a
// test can write content and rebuild it for comparison.
std::vector<std::uint8_t> SampleContent(std::size_t size, std::uint32_t seed) {
  std::mt19937 generator(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
  return bytes;
}

std::string WindowsPathOf(const std::string& path) {
  // Anything not starting with "/" is returned unchanged, an empty path included.
  if (path.empty() || path.front() != '/') return path;
  // "/tmp/x" becomes "Z:/tmp/x" here, and then "Z:\tmp\x" after the loop.
  std::string windows = "Z:" + path;
  for (char& c : windows) {
    if (c == '/') c = '\\';
  }
  return windows;
}

StoredPassword ReadStoredPassword() {
  StoredPassword stored;
  HKEY key = nullptr;
  // A missing key returns both flags false.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "software\\qoxtv", 0, KEY_READ, &key) != ERROR_SUCCESS) return stored;
  stored.keyExists = true;
  DWORD type = 0;
  DWORD size = 0;
  // The first query, with no buffer, asks only for the type and the size; the second fills the
  // string.
  if (RegQueryValueExA(key, "password", nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    stored.valueExists = true;
    stored.type = type;
    stored.data.assign(size, '\0');
    RegQueryValueExA(key, "password", nullptr, &type, reinterpret_cast<BYTE*>(stored.data.data()), &size);
    // data keeps the stored bytes exactly, the terminator included.
    stored.data.resize(size);
  }
  RegCloseKey(key);
  return stored;
}

std::optional<std::string> StoredLanguage(unsigned long* type) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "software\\qoxtv", 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  // The zeroed buffer and the size cut to 31 keep the last byte zero, so the string ends at the
  // first zero byte.
  char data[32] = {};
  DWORD size = sizeof(data) - 1;
  DWORD valueType = 0;
  const bool found =
      RegQueryValueExA(key, "language", nullptr, &valueType, reinterpret_cast<BYTE*>(data), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  if (!found) return std::nullopt;
  if (type != nullptr) *type = valueType;
  return std::string(data);
}

void StoreLanguage(const std::string& code) {
  HKEY key = nullptr;
  // RegCreateKeyA opens the key, or creates it if it is missing.
  if (RegCreateKeyA(HKEY_CURRENT_USER, "software\\qoxtv", &key) != ERROR_SUCCESS) return;
  // The size counts the terminator, so a REG_SZ ends in a zero byte.
  RegSetValueExA(key, "language", 0, REG_SZ, reinterpret_cast<const BYTE*>(code.c_str()),
                 static_cast<DWORD>(code.size() + 1));
  RegCloseKey(key);
}

void RemoveStoredPasswordKey() {
  // A subkey named "password" is deleted first, because RegDeleteKeyA does not remove a key that
  // still has subkeys.
  RegDeleteKeyA(HKEY_CURRENT_USER, "software\\qoxtv\\password");
  RegDeleteKeyA(HKEY_CURRENT_USER, "software\\qoxtv");
}

}  // namespace zorvanel::ui
