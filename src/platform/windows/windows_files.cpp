// Files on Windows: CreateFileA handles with the share flags enforced by the
// OS, byte paths in the ANSI code page (code page 936 on a Chinese system).
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "platform/files.h"

namespace zorvanel {
namespace {

// Keeps one ReadFile or WriteFile well inside a DWORD count.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

enum class Failure { Missing, AlreadyExists, Other };

// The one place a Win32 error code becomes ours.
Failure LastFailure() {
  switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return Failure::Missing;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return Failure::AlreadyExists;
    default:
      return Failure::Other;
  }
}

class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~ScopedHandle() { (void)Close(); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  [[nodiscard]] bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  [[nodiscard]] HANDLE get() const { return handle_; }

  // Lets go of the handle without closing it (another object owns it now).
  void Release() { handle_ = INVALID_HANDLE_VALUE; }

  bool Close() {
    if (!valid()) return false;
    const bool closed = ::CloseHandle(handle_) != FALSE;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

class WindowsFile final : public File {
 public:
  explicit WindowsFile(HANDLE handle) : handle_(handle) {}

  std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) override {
    std::size_t total = 0;
    while (total < buffer.size()) {
      const auto want = static_cast<DWORD>(std::min(buffer.size() - total, kMaxTransfer));
      DWORD got = 0;
      if (!::ReadFile(handle_.get(), buffer.data() + total, want, &got, nullptr)) return std::nullopt;
      if (got == 0) break;
      total += got;
    }
    return total;
  }

  bool Write(std::span<const std::uint8_t> bytes) override {
    std::size_t total = 0;
    while (total < bytes.size()) {
      const auto want = static_cast<DWORD>(std::min(bytes.size() - total, kMaxTransfer));
      DWORD put = 0;
      // Fewer bytes than asked means a full disk: a failure, not a retry.
      if (!::WriteFile(handle_.get(), bytes.data() + total, want, &put, nullptr) || put != want) {
        writeFailed_ = true;
        return false;
      }
      total += put;
    }
    return true;
  }

  bool Seek(std::int64_t offset, Origin origin) override {
    const DWORD method = origin == Origin::Begin ? FILE_BEGIN : origin == Origin::Current ? FILE_CURRENT : FILE_END;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    return handle_.valid() && ::SetFilePointerEx(handle_.get(), distance, nullptr, method) != FALSE;
  }

  std::optional<std::int64_t> Position() const override {
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    LARGE_INTEGER position;
    if (!handle_.valid() || !::SetFilePointerEx(handle_.get(), zero, &position, FILE_CURRENT)) return std::nullopt;
    return position.QuadPart;
  }

  std::optional<std::int64_t> Size() override {
    LARGE_INTEGER size;
    if (!handle_.valid() || !::GetFileSizeEx(handle_.get(), &size)) return std::nullopt;
    return size.QuadPart;
  }

  bool Close() override { return handle_.Close() && !writeFailed_; }

 private:
  ScopedHandle handle_;
  bool writeFailed_ = false;
};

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

std::unique_ptr<File> FileOf(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<WindowsFile>(handle);
}

// The byte just after the last separator, stepping over double-byte
// characters whose second byte may be 0x5C.
std::size_t NameStart(const std::string& path) {
  std::size_t start = 0;
  for (std::size_t k = 0; k < path.size(); ++k) {
    const auto byte = static_cast<BYTE>(path[k]);
    if (::IsDBCSLeadByte(byte) && k + 1 < path.size()) {
      ++k;
    } else if (byte == '\\' || byte == '/' || byte == ':') {
      start = k + 1;
    }
  }
  return start;
}

// The longest prefix of name of at most limit bytes that ends on a character boundary.
std::string CutToCharacters(const std::string& name, std::size_t limit) {
  std::size_t end = 0;
  while (end < name.size()) {
    const std::size_t width = ::IsDBCSLeadByte(static_cast<BYTE>(name[end])) && end + 1 < name.size() ? 2 : 1;
    if (end + width > limit) break;
    end += width;
  }
  return name.substr(0, end);
}

std::string RandomSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 generator{std::random_device{}() ^ ::GetCurrentProcessId()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) - 2);
  std::string suffix(6, 'x');
  for (char& letter : suffix) letter = kLetters[pick(generator)];
  return suffix;
}

// "<folder>~<name>.zorvanel-XXXXXX", the name cut short to keep the path
// within MAX_PATH. No hidden attribute: the rename would carry it over.
std::string TemporaryPath(const std::string& target) {
  static const std::string kMarker = ".zorvanel-";
  const std::size_t nameStart = NameStart(target);
  const std::string folder = target.substr(0, nameStart);
  const std::size_t fixed = folder.size() + 1 + kMarker.size() + 6;
  const std::size_t room = fixed < MAX_PATH - 1 ? MAX_PATH - 1 - fixed : 0;
  return folder + "~" + CutToCharacters(target.substr(nameStart), room) + kMarker + RandomSuffix();
}

// The path as UTF-16, from the ANSI code page; empty when it does not convert.
std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int count = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                          nullptr, 0);
  if (count <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(count), L'\0');
  ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide.data(), count);
  return wide;
}

// False for a target the file system or the ANSI functions cannot name: a
// name longer than 255 characters, or a whole path of MAX_PATH or more.
bool CanHoldName(const std::string& target) {
  static constexpr std::size_t kLongestName = 255;
  const std::string name = target.substr(NameStart(target));
  if (name.empty()) return false;
  const std::wstring wideName = Wide(name);
  const std::wstring widePath = Wide(target);
  return !wideName.empty() && wideName.size() <= kLongestName && widePath.size() < MAX_PATH;
}

bool MarkForDeletion(HANDLE handle, bool deletion) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = deletion ? TRUE : FALSE;
  return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

// Renames the open file; the new name is given as a full NT path ("\??\C:\...").
bool RenameOpenFile(HANDLE handle, const std::string& target, bool mayReplace) {
  const std::wstring wideTarget = Wide(target);
  if (wideTarget.empty()) return false;
  const DWORD fullLength = ::GetFullPathNameW(wideTarget.c_str(), 0, nullptr, nullptr);
  if (fullLength == 0) return false;
  std::wstring full(fullLength, L'\0');
  const DWORD written = ::GetFullPathNameW(wideTarget.c_str(), fullLength, full.data(), nullptr);
  if (written == 0 || written >= fullLength) return false;
  full.resize(written);
  const std::wstring ntPath = L"\\??\\" + full;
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
void RemoveFolders(const std::vector<std::string>& folders) {
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) (void)::RemoveDirectoryA(folder->c_str());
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
  WindowsStagedFile(HANDLE handle, std::string target)
      : handle_(handle), file_(std::make_unique<WindowsFile>(handle)), target_(std::move(target)) {}
  ~WindowsStagedFile() override {
    // Still delete-pending unless published: closing removes it.
    if (file_) (void)file_->Close();
    if (!published_) RemoveFolders(madeFolders_);
  }

  void RemoveWhenUnnamed(std::vector<std::string> madeFolders) { madeFolders_ = std::move(madeFolders); }

  File& content() override { return *file_; }

  Publication Publish(bool mayReplace) override {
    if (published_ || !file_) return Publication::Failed;
    const DWORD attributes = ::GetFileAttributesA(target_.c_str());
    const bool anything = attributes != INVALID_FILE_ATTRIBUTES;
    if (anything && !mayReplace) return Publication::TargetExists;
    if (anything && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
      return Publication::TargetNotRegular;
    }
    // An existing file is replaced only by content that is on the disk.
    if (anything && !::FlushFileBuffers(handle_)) return Publication::Failed;
    if (!MarkForDeletion(handle_, false)) return Publication::Failed;
    if (!RenameOpenFile(handle_, target_, mayReplace)) {
      const Failure failure = LastFailure();
      (void)MarkForDeletion(handle_, true);
      return failure == Failure::AlreadyExists ? Publication::TargetExists : Publication::Failed;
    }
    published_ = true;
    return file_->Close() ? Publication::Published : Publication::Failed;
  }

 private:
  HANDLE handle_;
  std::unique_ptr<WindowsFile> file_;
  std::string target_;
  std::vector<std::string> madeFolders_;
  bool published_ = false;
};

// The folder part of a path without its last separator, or empty when the
// path has no folder part or it is a root ("C:\\", "\\").
std::string ParentFolder(const std::string& path) {
  const std::size_t nameStart = NameStart(path);
  if (nameStart == 0) return {};
  std::string folder = path.substr(0, nameStart);
  if (folder.back() == ':') return {};
  folder.pop_back();
  if (folder.empty() || folder.back() == ':' || NameStart(folder) == folder.size()) return {};
  return folder;
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Makes the folders missing on the way to target, outermost first; false
// when one cannot be made. made receives those this call made.
bool MakeMissingFolders(const std::string& target, std::vector<std::string>& made) {
  std::vector<std::string> missing;
  for (std::string folder = ParentFolder(target); !folder.empty() && !IsFolder(folder);
       folder = ParentFolder(folder)) {
    missing.insert(missing.begin(), folder);
  }
  for (const std::string& folder : missing) {
    if (::CreateDirectoryA(folder.c_str(), nullptr)) {
      made.push_back(folder);
    } else if (::GetLastError() != ERROR_ALREADY_EXISTS || !IsFolder(folder)) {
      return false;
    }
  }
  return true;
}

class WindowsFiles final : public Files {
 public:
  std::unique_ptr<File> Open(const std::string& path, Access access, Disposition disposition,
                             Share share) override {
    if (path.empty()) return nullptr;
    return FileOf(::CreateFileA(path.c_str(), DesiredAccess(access), ShareFlags(share), nullptr,
                                CreationDisposition(disposition), FILE_ATTRIBUTE_NORMAL, nullptr));
  }

  // A device or folder is refused on its attributes before it is opened, and
  // what was opened is checked again by handle: only a file on a disk is
  // read (a pipe or console swapped in meanwhile is closed unread).
  std::unique_ptr<File> OpenRegular(const std::string& path, Share share) override {
    if (path.empty() || Kind(path) != PathKind::RegularFile) return nullptr;
    ScopedHandle handle(::CreateFileA(path.c_str(), GENERIC_READ, ShareFlags(share), nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid() || ::GetFileType(handle.get()) != FILE_TYPE_DISK) return nullptr;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle.get(), &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return nullptr;
    }
    std::unique_ptr<File> file = std::make_unique<WindowsFile>(handle.get());
    handle.Release();
    return file;
  }

  bool Exists(const std::string& path) override {
    if (path.empty()) return false;
    WIN32_FIND_DATAA found;
    const HANDLE search = ::FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    ::FindClose(search);
    return true;
  }

  PathKind Kind(const std::string& path) override {
    if (path.empty()) return PathKind::Missing;
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE) return PathKind::Other;
    return PathKind::RegularFile;
  }

  bool SameFile(const std::string& a, const std::string& b) override {
    BY_HANDLE_FILE_INFORMATION first;
    BY_HANDLE_FILE_INFORMATION second;
    if (!Identify(a, first) || !Identify(b, second)) return false;
    return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
  }

  std::unique_ptr<StagedFile> Stage(const std::string& target) override {
    static constexpr int kAttempts = 100;
    if (target.empty() || !CanHoldName(target)) return nullptr;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      const std::string candidate = TemporaryPath(target);
      const HANDLE handle = ::CreateFileA(candidate.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle == INVALID_HANDLE_VALUE) {
        if (LastFailure() == Failure::AlreadyExists) continue;
        return nullptr;
      }
      if (!MarkForDeletion(handle, true)) {
        ::CloseHandle(handle);
        ::DeleteFileA(candidate.c_str());
        return nullptr;
      }
      return std::make_unique<WindowsStagedFile>(handle, target);
    }
    return nullptr;
  }

  std::unique_ptr<StagedFile> StageMakingFolders(const std::string& target) override {
    if (target.empty() || !CanHoldName(target)) return nullptr;
    std::vector<std::string> made;
    if (!MakeMissingFolders(target, made)) {
      RemoveFolders(made);
      return nullptr;
    }
    std::unique_ptr<StagedFile> staged = Stage(target);
    if (!staged) {
      RemoveFolders(made);
      return nullptr;
    }
    static_cast<WindowsStagedFile&>(*staged).RemoveWhenUnnamed(std::move(made));
    return staged;
  }

  bool Remove(const std::string& path) override {
    if (path.empty()) return false;
    return ::DeleteFileA(path.c_str()) != FALSE || LastFailure() == Failure::Missing;
  }

 private:
  // Volume serial number and file index of whatever the path names.
  static bool Identify(const std::string& path, BY_HANDLE_FILE_INFORMATION& information) {
    if (path.empty()) return false;
    // Backup semantics let a folder be opened too; no access is asked, so
    // sharing never refuses this look.
    ScopedHandle handle(::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return handle.valid() && ::GetFileInformationByHandle(handle.get(), &information) != FALSE;
  }
};

}  // namespace

Files& SystemFiles() {
  static WindowsFiles files;
  return files;
}

}  // namespace zorvanel
