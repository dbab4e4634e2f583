// Folders on Windows: FindFirstFileA/FindNextFileA over "folder\*", the file
// information of an opened handle for what a path names, CreateDirectoryA and
// RemoveDirectoryA. Paths are ANSI bytes (code page 936 on a Chinese system).
// A reparse point (a symbolic link or junction) is reported as a link.
#include <windows.h>

#include "platform/files.h"

namespace zorvanel {
namespace {

class FindHandle {
 public:
  explicit FindHandle(HANDLE handle) : handle_(handle) {}
  ~FindHandle() {
    if (valid()) ::FindClose(handle_);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  [[nodiscard]] bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  [[nodiscard]] HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// The last byte is a separator only when it does not end a double-byte character.
bool EndsWithSeparator(const std::string& folder) {
  bool separator = false;
  for (std::size_t index = 0; index < folder.size(); ++index) {
    const auto byte = static_cast<unsigned char>(folder[index]);
    separator = byte == '\\' || byte == '/';
    if (byte >= 0x80 && index + 1 < folder.size()) ++index;
  }
  return separator;
}

PathFacts TroubleOf(DWORD error) {
  PathFacts facts;
  if (error == ERROR_ACCESS_DENIED) facts.trouble = LookTrouble::Denied;
  if (error == ERROR_FILENAME_EXCED_RANGE) facts.trouble = LookTrouble::TooLong;
  return facts;
}

class WindowsFolders final : public Folders {
 public:
  std::optional<std::vector<FolderEntry>> List(const std::string& folder) override {
    if (folder.empty()) return std::nullopt;
    const std::string pattern = folder + (EndsWithSeparator(folder) ? "*" : "\\*");
    WIN32_FIND_DATAA found{};
    const FindHandle search(::FindFirstFileA(pattern.c_str(), &found));
    if (!search.valid()) return std::nullopt;
    std::vector<FolderEntry> entries;
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
    } while (::FindNextFileA(search.get(), &found));
    if (::GetLastError() != ERROR_NO_MORE_FILES) return std::nullopt;
    return entries;
  }

  PathFacts Facts(const std::string& path) override {
    if (path.empty()) return {};
    // Backup semantics lets a folder be opened too; no access is asked, so a
    // file held open by another program can still be looked at.
    const HANDLE handle = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return TroubleOf(::GetLastError());
    BY_HANDLE_FILE_INFORMATION information{};
    const BOOL known = ::GetFileInformationByHandle(handle, &information);
    const DWORD type = ::GetFileType(handle);
    ::CloseHandle(handle);
    if (!known) return {};
    PathFacts facts;
    const bool folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.kind = folder ? PathKind::Folder : type == FILE_TYPE_DISK ? PathKind::RegularFile : PathKind::Other;
    facts.identity = {information.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
    facts.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) |
                                           information.nFileSizeLow);
    return facts;
  }

  bool Make(const std::string& folder) override {
    if (::CreateDirectoryA(folder.c_str(), nullptr)) return true;
    return ::GetLastError() == ERROR_ALREADY_EXISTS && Facts(folder).kind == PathKind::Folder;
  }

  bool RemoveEmpty(const std::string& folder) override { return ::RemoveDirectoryA(folder.c_str()) != FALSE; }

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
