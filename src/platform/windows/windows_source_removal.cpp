// Removing a source on Windows: through the very handle it was read by
// (opened with DELETE for that, see OpenRegularToRemove), never by its name,
// so whatever the name has come to name meanwhile is not what goes.
#include <windows.h>

#include "platform/source_removal.h"
#include "platform/windows/system_path.h"

namespace zorvanel {
namespace {

std::int64_t Ticks(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

std::uint64_t FileIndexOf(const BY_HANDLE_FILE_INFORMATION& information) {
  return (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
}

HANDLE HandleOf(File& file) {
  const std::optional<std::intptr_t> handle = file.NativeHandle();
  return handle ? reinterpret_cast<HANDLE>(*handle) : INVALID_HANDLE_VALUE;
}

// Which file the name names now, the name itself and not what a link there
// points to. Asking for no data access, the look is never refused for
// sharing, however the file is held open.
std::optional<FileIdentity> IdentityOfName(const std::string& path) {
  const std::optional<std::wstring> systemPath = SystemPath(path);
  if (!systemPath) return std::nullopt;
  const HANDLE named = ::CreateFileW(systemPath->c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = ::GetFileInformationByHandle(named, &information) != FALSE;
  ::CloseHandle(named);
  if (!known) return std::nullopt;
  return FileIdentity{information.dwVolumeSerialNumber, FileIndexOf(information)};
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
  FILE_DISPOSITION_INFO onClose{};
  onClose.DeleteFile = TRUE;
  return ::SetFileInformationByHandle(handle, FileDispositionInfo, &onClose, sizeof onClose) != FALSE;
}

}  // namespace

std::optional<FileState> StateOf(File& file) {
  BY_HANDLE_FILE_INFORMATION information{};
  const HANDLE handle = HandleOf(file);
  if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &information)) return std::nullopt;
  FileState state;
  state.identity = {information.dwVolumeSerialNumber, FileIndexOf(information)};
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
  if (*now != before) return now->links != before.links && now->links > 1 ? Removal::OtherLinks : Removal::Changed;
  if (now->links > 1) return Removal::OtherLinks;
  if (IdentityOfName(path) != now->identity) return Removal::Changed;
  if (!MarkForDeletion(HandleOf(read))) return Removal::NotPermitted;
  (void)read.Close();
  return Removal::Removed;
}

}  // namespace zorvanel
