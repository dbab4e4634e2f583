// Folders on Windows: FindFirstFileW/FindNextFileW over "folder\*", the file
// information of an opened handle for what a path names, CreateDirectoryW and
// RemoveDirectoryW, every path made a SystemPath (so folders nested beyond 260
// characters are walked too). Names come back as UTF-8, WTF-8 for a name that
// holds a lone surrogate, so each can be opened again as it was listed.
// A reparse point (a symbolic link or junction) is reported as a link.
#include <windows.h>

#include "platform/files.h"
#include "platform/windows/scoped_handle.h"
#include "platform/windows/system_path.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/windows_file.h"

namespace zorvanel {
namespace {

PathFacts TroubleOf(WindowsError error) {
  PathFacts facts;
  if (error == WindowsError::Denied) facts.trouble = LookTrouble::Denied;
  if (error == WindowsError::TooLong) facts.trouble = LookTrouble::TooLong;
  return facts;
}

class WindowsFolders final : public Folders {
 public:
  std::optional<std::vector<FolderEntry>> List(const std::string& folder) override {
    const std::optional<std::wstring> systemPath = SystemPath(folder);
    if (!systemPath) return std::nullopt;
    const std::wstring pattern = *systemPath + (systemPath->ends_with(L'\\') ? L"*" : L"\\*");
    WIN32_FIND_DATAW found{};
    const ScopedFindHandle search(::FindFirstFileW(pattern.c_str(), &found));
    if (!search.valid()) return std::nullopt;
    std::vector<FolderEntry> entries;
    do {
      const std::wstring_view name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      entries.push_back({Utf8FromWide(name), (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
    } while (::FindNextFileW(search.get(), &found));
    if (LastWindowsError() != WindowsError::NoMoreEntries) return std::nullopt;
    return entries;
  }

  PathFacts Facts(const std::string& path) override {
    const std::optional<std::wstring> systemPath = SystemPath(path);
    if (!systemPath) return {};
    // Backup semantics lets a folder be opened too; no access is asked, so a
    // file held open by another program can still be looked at.
    const HANDLE handle = ::CreateFileW(systemPath->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return TroubleOf(LastWindowsError());
    BY_HANDLE_FILE_INFORMATION information{};
    const BOOL known = ::GetFileInformationByHandle(handle, &information);
    const DWORD type = ::GetFileType(handle);
    ::CloseHandle(handle);
    if (!known) return {};
    PathFacts facts;
    const bool folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.kind = folder ? PathKind::Folder : type == FILE_TYPE_DISK ? PathKind::RegularFile : PathKind::Other;
    facts.identity = IdentityFrom(information);
    facts.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) |
                                           information.nFileSizeLow);
    return facts;
  }

  bool Make(const std::string& folder) override {
    const std::optional<std::wstring> systemPath = SystemPath(folder);
    if (!systemPath) return false;
    if (::CreateDirectoryW(systemPath->c_str(), nullptr)) return true;
    return LastWindowsError() == WindowsError::AlreadyExists && Facts(folder).kind == PathKind::Folder;
  }

  bool RemoveEmpty(const std::string& folder) override {
    const std::optional<std::wstring> systemPath = SystemPath(folder);
    return systemPath && ::RemoveDirectoryW(systemPath->c_str()) != FALSE;
  }

  // Windows has no cheap question for this that ACLs cannot contradict; a
  // folder that is there is taken as writable, and making the first entry
  // gives the final answer.
  bool MayEnterAndWrite(const std::string& folder) override {
    return !folder.empty() && Facts(folder).kind == PathKind::Folder;
  }
};

}  // namespace

Folders& SystemFolders() {
  static WindowsFolders folders;
  return folders;
}

}  // namespace zorvanel
