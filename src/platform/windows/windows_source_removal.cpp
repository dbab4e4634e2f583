#include <windows.h>

#include "platform/source_removal.h"
#include "platform/windows/wide_text.h"

namespace zorvanel {
namespace {

std::int64_t Ticks(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

}  // namespace

std::optional<FileState> StateOf(File& file) {
  const std::optional<std::intptr_t> handle = file.NativeHandle();
  BY_HANDLE_FILE_INFORMATION information{};
  if (!handle || GetFileInformationByHandle(reinterpret_cast<HANDLE>(*handle), &information) == 0) {
    return std::nullopt;
  }
  FileState state;
  state.identity = {information.dwVolumeSerialNumber,
                    (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
  state.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) |
                                         information.nFileSizeLow);
  state.modified = Ticks(information.ftLastWriteTime) * 100;
  state.changed = state.modified;
  state.links = information.nNumberOfLinks;
  return state;
}

// Windows has no handle on a folder's entries to flush; the file's own
// buffers are flushed, and its metadata with them on NTFS.
bool SettleOnDisk(const std::string& path) {
  const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool flushed = FlushFileBuffers(file) != 0;
  CloseHandle(file);
  return flushed;
}

// The file is deleted through a handle reopened from the one that was read:
// the same file whatever its name names now. The name is still compared, so
// that a name that moved on keeps what it names.
Removal RemoveFileRead(const std::string& path, File& read, const FileState& before) {
  const std::optional<FileState> now = StateOf(read);
  if (!now) return Removal::NotPermitted;
  if (*now != before) return now->links > 1 ? Removal::OtherLinks : Removal::Changed;
  if (now->links > 1) return Removal::OtherLinks;
  const HANDLE named = CreateFileW(WideFromUtf8(path).c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return Removal::Changed;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool same = GetFileInformationByHandle(named, &information) != 0 &&
                    information.dwVolumeSerialNumber == now->identity.volume &&
                    ((static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow) ==
                        now->identity.file;
  CloseHandle(named);
  if (!same) return Removal::Changed;
  const HANDLE deleting = ReOpenFile(reinterpret_cast<HANDLE>(*read.NativeHandle()), DELETE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
  if (deleting == INVALID_HANDLE_VALUE) return Removal::NotPermitted;
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  const bool marked = SetFileInformationByHandle(deleting, FileDispositionInfo, &disposition, sizeof disposition) != 0;
  CloseHandle(deleting);
  return marked ? Removal::Removed : Removal::NotPermitted;
}

}  // namespace zorvanel
