// Files on Windows: CreateFileW handles with the share flags enforced by the
// OS. Every path goes through SystemPath: UTF-8 becomes UTF-16, made absolute
// in the "\\?\" form, so any name NTFS holds works, at any length up to the
// system's own limit; a path that does not convert without loss is refused.
// Each open handle becomes a WindowsFile of the Disk kind.
#include <windows.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/files.h"
#include "platform/windows/scoped_handle.h"
#include "platform/windows/system_path.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/windows_file.h"

namespace zorvanel {
namespace {

DWORD DesiredAccess(Access access) {
  switch (access) {
    case Access::Read:
      return GENERIC_READ;
    case Access::Write:
      return GENERIC_WRITE;
    case Access::ReadWrite:
      return GENERIC_READ | GENERIC_WRITE;
  }
  return 0;
}

DWORD CreationDisposition(Disposition disposition) {
  switch (disposition) {
    case Disposition::OpenExisting:
      return OPEN_EXISTING;
    case Disposition::CreateAlways:
      return CREATE_ALWAYS;
    case Disposition::OpenAlways:
      return OPEN_ALWAYS;
  }
  return OPEN_EXISTING;
}

DWORD ShareFlags(Share share) {
  switch (share) {
    case Share::ReadWrite:
      return FILE_SHARE_READ | FILE_SHARE_WRITE;
    case Share::WriteOnly:
      return FILE_SHARE_WRITE;
    case Share::ReadOnly:
      return FILE_SHARE_READ;
    case Share::None:
      return 0;
  }
  return 0;
}

std::unique_ptr<WindowsFile> FileOf(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<WindowsFile>(handle, HandleKind::Disk, HandleOwnership::Owned);
}

std::wstring RandomSuffix() {
  static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 generator{std::random_device{}() ^ ::GetCurrentProcessId()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) / sizeof(kLetters[0]) - 2);
  std::wstring suffix(6, L'x');
  for (wchar_t& letter : suffix) letter = kLetters[pick(generator)];
  return suffix;
}

// The longest NTFS name, in UTF-16 units.
constexpr std::size_t kLongestName = 255;

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The first units of name, at most limit of them, never half of a pair.
std::wstring_view CutToCharacters(std::wstring_view name, std::size_t limit) {
  if (name.size() <= limit) return name;
  std::size_t end = limit;
  if (end > 0 && IsHighSurrogate(name[end - 1])) --end;
  return name.substr(0, end);
}

// "<folder>\~<name>.zorvanel-XXXXXX", the name cut short so that the whole
// stays a name NTFS can hold. No hidden attribute: the rename would carry it over.
std::wstring TemporaryPath(const std::wstring& target) {
  static constexpr std::wstring_view kMarker = L".zorvanel-";
  const std::wstring_view name = NameOf(target);
  const std::wstring_view folder = std::wstring_view(target).substr(0, target.size() - name.size());
  const std::size_t room = kLongestName - 1 - kMarker.size() - 6;
  return std::wstring(folder) + L"~" + std::wstring(CutToCharacters(name, room)) + std::wstring(kMarker) +
         RandomSuffix();
}

// False for a target the file system cannot name: no name at all, or a name
// longer than NTFS takes.
bool CanHoldName(const std::wstring& target) {
  const std::wstring_view name = NameOf(target);
  return !name.empty() && name.size() <= kLongestName && target.size() > RootLength(target);
}

// Renames the open file; the new name is given in its full NT form ("\\??\\C:\\...").
bool RenameOpenFile(HANDLE handle, const std::wstring& target, bool mayReplace) {
  const std::wstring ntPath = NtPathOf(target);
  const std::size_t nameBytes = ntPath.size() * sizeof(wchar_t);
  std::vector<std::uint8_t> buffer(sizeof(FILE_RENAME_INFO) + nameBytes, 0);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = mayReplace ? TRUE : FALSE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(nameBytes);
  std::memcpy(rename->FileName, ntPath.data(), nameBytes);
  return ::SetFileInformationByHandle(handle, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())) != FALSE;
}

// Innermost first; a folder that holds anything stays.
void RemoveFolders(const std::vector<std::wstring>& folders) {
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) (void)::RemoveDirectoryW(folder->c_str());
}

// An output being written under "~<name>.zorvanel-XXXXXX" beside the target.
// The file is delete-pending from the moment it exists: however the process
// ends (killed, its window closed mid-job) the OS removes it when the last
// handle goes. Only right before the final rename is that taken back.
//
// Folders made for it (StageMakingFolders) are removed again, when empty,
// if it is never named. Another job's output being written into such a
// folder has a name there, so the folder is not empty and stays.
class WindowsStagedFile final : public StagedFile {
 public:
  WindowsStagedFile(HANDLE handle, std::wstring target)
      : file_(handle, HandleKind::Disk, HandleOwnership::Owned), target_(std::move(target)) {}
  ~WindowsStagedFile() override {
    // Still delete-pending unless published: closing removes it.
    (void)file_.Close();
    if (!published_) RemoveFolders(madeFolders_);
  }

  void RemoveWhenUnnamed(std::vector<std::wstring> madeFolders) { madeFolders_ = std::move(madeFolders); }

  File& content() override { return file_; }

  Publication Publish(bool mayReplace) override {
    const HANDLE handle = file_.handle();
    if (published_ || !IsHandle(handle)) return Publication::Failed;
    const DWORD attributes = ::GetFileAttributesW(target_.c_str());
    const bool anything = attributes != INVALID_FILE_ATTRIBUTES;
    if (anything && !mayReplace) return Publication::TargetExists;
    if (anything && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
      return Publication::TargetNotRegular;
    }
    // An existing file is replaced only by content that is on the disk.
    if (anything && !::FlushFileBuffers(handle)) return Publication::Failed;
    if (!SetDeletePending(handle, false)) return Publication::Failed;
    if (!RenameOpenFile(handle, target_, mayReplace)) {
      const WindowsError error = LastWindowsError();
      (void)SetDeletePending(handle, true);
      return error == WindowsError::AlreadyExists ? Publication::TargetExists : Publication::Failed;
    }
    published_ = true;
    return file_.Close() ? Publication::Published : Publication::Failed;
  }

 private:
  WindowsFile file_;
  std::wstring target_;
  std::vector<std::wstring> madeFolders_;
  bool published_ = false;
};

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Makes the folders missing on the way to target, outermost first; false
// when one cannot be made. made receives those this call made.
bool MakeMissingFolders(const std::wstring& target, std::vector<std::wstring>& made) {
  std::vector<std::wstring> missing;
  for (std::wstring folder = ParentOf(target); !folder.empty() && !IsFolder(folder); folder = ParentOf(folder)) {
    missing.insert(missing.begin(), folder);
  }
  for (const std::wstring& folder : missing) {
    if (::CreateDirectoryW(folder.c_str(), nullptr)) {
      made.push_back(folder);
    } else if (LastWindowsError() != WindowsError::AlreadyExists || !IsFolder(folder)) {
      return false;
    }
  }
  return true;
}

HANDLE OpenHandle(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  const std::optional<std::wstring> systemPath = SystemPath(path);
  if (!systemPath) return INVALID_HANDLE_VALUE;
  return ::CreateFileW(systemPath->c_str(), access, share, nullptr, disposition, flags, nullptr);
}

DWORD AttributesOf(const std::string& path) {
  const std::optional<std::wstring> systemPath = SystemPath(path);
  return systemPath ? ::GetFileAttributesW(systemPath->c_str()) : INVALID_FILE_ATTRIBUTES;
}

class WindowsFiles final : public Files {
 public:
  std::unique_ptr<File> Open(const std::string& path, Access access, Disposition disposition,
                             Share share) override {
    return FileOf(OpenHandle(path, DesiredAccess(access), ShareFlags(share), CreationDisposition(disposition),
                             FILE_ATTRIBUTE_NORMAL));
  }

  std::unique_ptr<File> OpenRegular(const std::string& path, Share share) override {
    return OpenRegularWith(path, GENERIC_READ, ShareFlags(share));
  }

  // The handle read is the one the file is removed through: it asks for
  // DELETE, and lets others ask for it too, since any later opener of the
  // file must allow what this handle may do. A file the user may not remove
  // (a folder that denies it, another program holding it) is still read,
  // through a handle without DELETE.
  std::unique_ptr<File> OpenRegularToRemove(const std::string& path, Share share) override {
    std::unique_ptr<File> file = OpenRegularWith(path, GENERIC_READ | DELETE, ShareFlags(share) | FILE_SHARE_DELETE);
    return file ? std::move(file) : OpenRegular(path, share);
  }

  bool Exists(const std::string& path) override {
    const std::optional<std::wstring> systemPath = SystemPath(path);
    if (!systemPath) return false;
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW(systemPath->c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    ::FindClose(search);
    return true;
  }

  PathKind Kind(const std::string& path) override {
    const DWORD attributes = AttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE) return PathKind::Other;
    return PathKind::RegularFile;
  }

  bool SameFile(const std::string& a, const std::string& b) override {
    BY_HANDLE_FILE_INFORMATION first;
    BY_HANDLE_FILE_INFORMATION second;
    if (!Identify(a, first) || !Identify(b, second)) return false;
    return IdentityFrom(first) == IdentityFrom(second);
  }

  std::unique_ptr<StagedFile> Stage(const std::string& target) override {
    const std::optional<std::wstring> systemPath = SystemPath(target);
    if (!systemPath || !CanHoldName(*systemPath)) return nullptr;
    return StageAt(*systemPath);
  }

  std::unique_ptr<StagedFile> StageMakingFolders(const std::string& target) override {
    const std::optional<std::wstring> systemPath = SystemPath(target);
    if (!systemPath || !CanHoldName(*systemPath)) return nullptr;
    std::vector<std::wstring> made;
    if (!MakeMissingFolders(*systemPath, made)) {
      RemoveFolders(made);
      return nullptr;
    }
    std::unique_ptr<WindowsStagedFile> staged = StageAt(*systemPath);
    if (!staged) {
      RemoveFolders(made);
      return nullptr;
    }
    staged->RemoveWhenUnnamed(std::move(made));
    return staged;
  }

  bool Remove(const std::string& path) override {
    const std::optional<std::wstring> systemPath = SystemPath(path);
    if (!systemPath) return false;
    return ::DeleteFileW(systemPath->c_str()) != FALSE || LastWindowsError() == WindowsError::Missing;
  }

 private:
  // A device or folder is refused on its attributes before it is opened, and
  // what was opened is checked again by handle: only a file on a disk is
  // read (a pipe or console swapped in meanwhile is closed unread).
  std::unique_ptr<File> OpenRegularWith(const std::string& path, DWORD access, DWORD share) {
    if (path.empty() || Kind(path) != PathKind::RegularFile) return nullptr;
    std::unique_ptr<WindowsFile> file = FileOf(OpenHandle(path, access, share, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (!file) return nullptr;
    const HANDLE handle = file->handle();
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return nullptr;
    }
    return file;
  }

  static std::unique_ptr<WindowsStagedFile> StageAt(const std::wstring& target) {
    static constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      const std::wstring candidate = TemporaryPath(target);
      const HANDLE handle = ::CreateFileW(candidate.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle == INVALID_HANDLE_VALUE) {
        if (LastWindowsError() == WindowsError::AlreadyExists) continue;
        return nullptr;
      }
      if (!SetDeletePending(handle, true)) {
        ::CloseHandle(handle);
        ::DeleteFileW(candidate.c_str());
        return nullptr;
      }
      return std::make_unique<WindowsStagedFile>(handle, target);
    }
    return nullptr;
  }

  // Volume serial number and file index of whatever the path names.
  static bool Identify(const std::string& path, BY_HANDLE_FILE_INFORMATION& information) {
    // Backup semantics let a folder be opened too; no access is asked, so
    // sharing never refuses this look.
    ScopedHandle handle(OpenHandle(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS));
    return handle.valid() && ::GetFileInformationByHandle(handle.get(), &information) != FALSE;
  }
};

}  // namespace

Files& SystemFiles() {
  static WindowsFiles files;
  return files;
}

}  // namespace zorvanel
