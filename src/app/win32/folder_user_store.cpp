/*
 * Keeps one value as a whole file at path_, which is the folder, a backslash and the file name.
 * ReadValue reads the file to its end. WriteValue writes the text to path_ with ".new" added and
 * flushes it to disk. It then moves that file over path_ with write-through. If either step fails,
 * the temporary file is deleted and the old file stays as it was. OpenFile closes a handle when it
 * goes out of scope.
 */
#include "app/win32/folder_user_store.h"

#include <windows.h>

namespace zorvanel {
namespace {

// Owns one handle; copying is deleted so that it is closed exactly once.
class OpenFile {
 public:
  explicit OpenFile(HANDLE handle) : handle_(handle) {}
  ~OpenFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  [[nodiscard]] HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

bool IsPlainFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A folder standing at the path counts as no value.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Writes the whole text to a new file, on disk before it returns true.
bool WriteNewFile(const std::wstring& path, std::string_view text) {
  // CREATE_ALWAYS empties a temporary file left by an earlier failed write; share mode 0 keeps
  // others out while it is written.
  const OpenFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // Empty text skips WriteFile; the file is still created empty and flushed.
  if (!text.empty() &&
      (WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) == 0 ||
       written != text.size())) {
    return false;
  }
  return FlushFileBuffers(file.get()) != 0;
}

}  // namespace

FolderUserStore::FolderUserStore(const std::wstring& folder, std::string_view fileName)
    : path_(folder + L"\\" + std::wstring(fileName.begin(), fileName.end())) {}  // the names are ASCII

bool FolderUserStore::ValueExists() { return IsPlainFile(path_); }

std::string FolderUserStore::ReadValue() {
  const OpenFile file(CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return std::string();
  std::string text;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) != 0 && read > 0) text.append(buffer, read);
  return text;
}

bool FolderUserStore::WriteValue(std::string_view text) {
  const std::wstring temporary = path_ + L".new";
  if (!WriteNewFile(temporary, text) ||
      MoveFileExW(temporary.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    // Also removes a temporary that was only partly written.
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

bool FolderUserStore::DeleteValue() { return DeleteFileW(path_.c_str()) != 0; }

}  // namespace zorvanel
