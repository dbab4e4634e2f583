// The spool on Windows: an open handle on a file in the temporary folder, a
// WindowsFile of the Disk kind; the system deletes the file when the handle
// closes, however the process ends.
#include <windows.h>

#include <string>

#include "platform/spool.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/windows_file.h"

namespace zorvanel {
namespace {

std::wstring SpoolFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return L".\\";
  return std::wstring(folder, length);
}

// Why the spool could not be made in folder, after CreateFileW failed with error.
SpoolTrouble TroubleOf(const std::wstring& folder, WindowsError error) {
  std::wstring bare = folder;  // without the separator GetTempPathW ends it with, so a file is seen as one
  while (bare.size() > 3 && bare.back() == L'\\') bare.pop_back();
  const DWORD attributes = GetFileAttributesW(bare.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return SpoolTrouble::FolderMissing;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return SpoolTrouble::NotAFolder;
  if (error == WindowsError::Full) return SpoolTrouble::Full;
  return SpoolTrouble::NotWritable;
}

}  // namespace

OpenedSpool OpenSpool() {
  const std::wstring folder = SpoolFolder();
  // A name nobody else has; it is gone again when the handle closes.
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::wstring name = folder + L"zorvanel-spool-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(attempt) + L".tmp";
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      return {std::make_unique<WindowsFile>(handle, HandleKind::Disk, HandleOwnership::Owned), SpoolTrouble::None};
    }
    const WindowsError error = LastWindowsError();
    if (error != WindowsError::AlreadyExists) return {nullptr, TroubleOf(folder, error)};
  }
  return {nullptr, SpoolTrouble::NotWritable};
}

}  // namespace zorvanel
