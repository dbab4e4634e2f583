// Removing a source on Windows: through the very handle it was read by
// (opened with DELETE for that, see OpenRegularToRemove), never by its name,
// so whatever the name has come to name meanwhile is not what goes.
#include <windows.h>

#include "platform/source_removal.h"
#include "platform/windows/scoped_handle.h"
#include "platform/windows/system_path.h"
#include "platform/windows/windows_file.h"

namespace zorvanel {
namespace {

std::int64_t Ticks(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

HANDLE HandleOf(File& file) {
  const std::optional<std::intptr_t> handle = file.NativeHandle();
  return handle ? reinterpret_cast<HANDLE>(*handle) : INVALID_HANDLE_VALUE;
}

// Opens a file or a folder only to look at it. Asking for no data access,
// the look is never refused for sharing, however the file is held open.
// With FILE_FLAG_OPEN_REPARSE_POINT a link is opened itself, not followed.
ScopedHandle OpenToLook(const std::wstring& systemPath, DWORD flags) {
  return ScopedHandle(::CreateFileW(systemPath.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr));
}

std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &information)) return std::nullopt;
  return information;
}

std::optional<FileIdentity> IdentityOfFolder(const std::wstring& systemPath) {
  const ScopedHandle folder = OpenToLook(systemPath, 0);
  const std::optional<BY_HANDLE_FILE_INFORMATION> information = InformationOf(folder.get());
  if (!information) return std::nullopt;
  return IdentityFrom(*information);
}

// What the name itself is now, not what a link there points to.
struct NameLook {
  FileIdentity identity;
  bool reparsePoint = false;  // a symbolic link, a junction or another reparse point
};

std::optional<NameLook> LookAtName(const std::wstring& systemPath) {
  const ScopedHandle named = OpenToLook(systemPath, FILE_FLAG_OPEN_REPARSE_POINT);
  const std::optional<BY_HANDLE_FILE_INFORMATION> information = InformationOf(named.get());
  if (!information) return std::nullopt;
  return NameLook{IdentityFrom(*information), (information->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0};
}

// The path the system knows the open file by, in the "\\?\" form.
std::optional<std::wstring> FinalPathOf(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return std::nullopt;
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length);
  }
}

// The path with every short (8.3) name spelled long, as final paths are.
std::wstring LongFormOf(const std::wstring& systemPath) {
  std::wstring path(systemPath.size() + MAX_PATH, L'\0');
  const DWORD length = ::GetLongPathNameW(systemPath.c_str(), path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) return systemPath;
  path.resize(length);
  return path;
}

bool SameTextIgnoringCase(std::wstring_view a, std::wstring_view b) {
  return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

// Whether the file open at opened was reached through a link at the last
// name of systemPath. A link NTFS keeps is a reparse point; a link Wine
// finds on the Unix side looks like a plain file, but the file opened
// through it is known by another path. Another spelling of the same place
// (other case, a short name, a mapped or substituted drive) is no link: the
// same last name in the same folder.
bool ReachedThroughLink(const std::wstring& systemPath, HANDLE opened, const NameLook& name) {
  if (name.reparsePoint) return true;
  const std::optional<std::wstring> final = FinalPathOf(opened);
  if (!final) return false;
  const std::wstring given = LongFormOf(systemPath);
  if (SameTextIgnoringCase(*final, given)) return false;
  if (!SameTextIgnoringCase(NameOf(*final), NameOf(given))) return true;
  const std::optional<FileIdentity> finalFolder = IdentityOfFolder(ParentOf(*final));
  return !finalFolder || finalFolder != IdentityOfFolder(ParentOf(given));
}

// The value of FileDispositionInfoEx, which older headers do not name.
constexpr auto kDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);

// Marks the open file for deletion. The name goes at once where the file
// system has POSIX semantics (NTFS on Windows 10 and later); elsewhere (older
// systems, Wine) the older request marks it, and the name goes when the last
// handle is closed. Neither request overrides a read-only attribute.
bool MarkForDeletion(HANDLE handle) {
  FILE_DISPOSITION_INFO_EX now{};
  now.Flags = FILE_DISPOSITION_FLAG_DELETE | FILE_DISPOSITION_FLAG_POSIX_SEMANTICS;
  if (::SetFileInformationByHandle(handle, kDispositionInfoEx, &now, sizeof now)) return true;
  return SetDeletePending(handle, true);
}

}  // namespace

std::optional<FileIdentity> IdentityOfRegularFile(const std::string& path) {
  const std::optional<std::wstring> systemPath = SystemPath(path);
  if (!systemPath) return std::nullopt;
  const ScopedHandle file = OpenToLook(*systemPath, 0);
  const std::optional<BY_HANDLE_FILE_INFORMATION> information = InformationOf(file.get());
  if (!information || (information->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
  return IdentityFrom(*information);
}

std::optional<FileIdentity> IdentityOfStandardInput() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (!IsHandle(input) || ::GetFileType(input) != FILE_TYPE_DISK) return std::nullopt;
  const std::optional<BY_HANDLE_FILE_INFORMATION> information = InformationOf(input);
  if (!information) return std::nullopt;
  return IdentityFrom(*information);
}

std::optional<FileIdentity> IdentityBehindLink(const std::string& path) {
  const std::optional<std::wstring> systemPath = SystemPath(path);
  if (!systemPath) return std::nullopt;
  const ScopedHandle file = OpenToLook(*systemPath, 0);
  const std::optional<BY_HANDLE_FILE_INFORMATION> information = InformationOf(file.get());
  const std::optional<NameLook> name = LookAtName(*systemPath);
  if (!information || !name || (information->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
  if (!ReachedThroughLink(*systemPath, file.get(), *name)) return std::nullopt;
  return IdentityFrom(*information);
}

std::optional<FileState> StateOf(File& file) {
  BY_HANDLE_FILE_INFORMATION information{};
  const HANDLE handle = HandleOf(file);
  if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &information)) return std::nullopt;
  FileState state;
  state.identity = IdentityFrom(information);
  state.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) |
                                         information.nFileSizeLow);
  // 100-nanosecond ticks; Windows keeps no separate time of the entry's change.
  state.modified = Ticks(information.ftLastWriteTime) * 100;
  state.changed = state.modified;
  state.links = information.nNumberOfLinks;
  return state;
}

// Windows has no handle on a folder's entries to flush; the file's own
// buffers are flushed, and its metadata with them on NTFS.
bool SettleOnDisk(const std::string& path) {
  const std::optional<std::wstring> systemPath = SystemPath(path);
  if (!systemPath) return false;
  const HANDLE file = ::CreateFileW(systemPath->c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool flushed = ::FlushFileBuffers(file) != FALSE;
  ::CloseHandle(file);
  return flushed;
}

// The name is compared with the handle, then the handle's file is deleted:
// even a name swapped in between the two never loses its file. The handle
// is closed afterwards, since only then does the name go on systems without
// POSIX semantics.
Removal RemoveFileRead(const std::string& path, File& read, const FileState& before) {
  const std::optional<FileState> now = StateOf(read);
  if (!now) return Removal::NotPermitted;
  const std::optional<std::wstring> systemPath = SystemPath(path);
  if (!systemPath) return Removal::Changed;
  const std::optional<NameLook> name = LookAtName(*systemPath);
  if (!name) return Removal::Changed;
  // The handle would delete the file a link points to: neither goes.
  if (ReachedThroughLink(*systemPath, HandleOf(read), *name)) return Removal::IsLink;
  if (*now != before) return now->links != before.links && now->links > 1 ? Removal::OtherLinks : Removal::Changed;
  if (now->links > 1) return Removal::OtherLinks;
  if (name->identity != now->identity) return Removal::Changed;
  if (!MarkForDeletion(HandleOf(read))) return Removal::NotPermitted;
  (void)read.Close();
  return Removal::Removed;
}

}  // namespace zorvanel
