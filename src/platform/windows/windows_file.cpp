/*
 * Implements WindowsFile over a HANDLE. Read and Write loop in chunks capped by MaxTransfer, and
 * Stored decides whether a short write counts as a failure. Seek, Position and Size answer only
 * for the Disk kind. Close runs once: it closes an owned handle, clears it, and reports any
 * earlier write failure. Also holds the helpers for file identity, handle checks and the
 * delete-pending mark.
 */
#include "platform/windows/windows_file.h"

#include <algorithm>

#include "platform/windows/windows_error.h"

namespace zorvanel {
namespace {

// 1 GiB for disks and 16 MiB for streams; both fit the DWORD casts below.
constexpr std::size_t kMaxDiskTransfer = std::size_t{1} << 30;
constexpr std::size_t kMaxStreamTransfer = std::size_t{1} << 24;

DWORD MoveMethod(Origin origin) {
  return origin == Origin::Begin ? FILE_BEGIN : origin == Origin::Current ? FILE_CURRENT : FILE_END;
}

}  // namespace

FileIdentity IdentityFrom(const BY_HANDLE_FILE_INFORMATION& information) {
  // The 64-bit index is made of two 32-bit halves: high shifted up 32, joined with low.
  return {information.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

bool IsHandle(HANDLE handle) { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }

bool SetDeletePending(HANDLE handle, bool pending) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = pending ? TRUE : FALSE;
  return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

WindowsFile::WindowsFile(HANDLE handle, HandleKind kind, HandleOwnership ownership)
    : handle_(handle), kind_(kind), ownership_(ownership), ended_(kind == HandleKind::Stream && !IsHandle(handle)) {}

WindowsFile::~WindowsFile() { (void)Close(); }

std::optional<std::size_t> WindowsFile::Read(std::span<std::uint8_t> buffer) {
  std::size_t total = 0;
  while (total < buffer.size() && !ended_) {
    const auto want = static_cast<DWORD>(std::min(buffer.size() - total, MaxTransfer()));
    DWORD got = 0;
    // A pipe whose writer has gone reports its end as an error.
    if (!::ReadFile(handle_, buffer.data() + total, want, &got, nullptr) &&
        (IsDisk() || LastWindowsError() != WindowsError::PipeEnded)) {
      return std::nullopt;
    }
    if (got == 0) {
      // Only a stream's end sticks; a disk file is asked again on the next Read.
      ended_ = !IsDisk();
      break;
    }
    total += got;
  }
  // May be less than the buffer size, and 0 at the end.
  return total;
}

bool WindowsFile::Write(std::span<const std::uint8_t> bytes) {
  // A stream with no handle takes no write, and the failure is recorded for Close.
  if (!IsHandle(handle_)) return NoteWriteFailure();
  std::size_t total = 0;
  while (total < bytes.size()) {
    const auto want = static_cast<DWORD>(std::min(bytes.size() - total, MaxTransfer()));
    DWORD put = 0;
    if (!::WriteFile(handle_, bytes.data() + total, want, &put, nullptr) || !Stored(put, want)) {
      return NoteWriteFailure();
    }
    // For a stream, put may be under want; the loop sends the rest.
    total += put;
  }
  return true;
}

bool WindowsFile::Seek(std::int64_t offset, Origin origin) {
  if (!IsDisk() || !IsHandle(handle_)) return false;
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  return ::SetFilePointerEx(handle_, distance, nullptr, MoveMethod(origin)) != FALSE;
}

std::optional<std::int64_t> WindowsFile::Position() const {
  if (!IsDisk() || !IsHandle(handle_)) return std::nullopt;
  // Moving zero from the current place reads the position without changing it.
  LARGE_INTEGER zero;
  zero.QuadPart = 0;
  LARGE_INTEGER position;
  if (!::SetFilePointerEx(handle_, zero, &position, FILE_CURRENT)) return std::nullopt;
  return position.QuadPart;
}

std::optional<std::int64_t> WindowsFile::Size() {
  if (!IsDisk() || !IsHandle(handle_)) return std::nullopt;
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(handle_, &size)) return std::nullopt;
  return size.QuadPart;
}

bool WindowsFile::Close() {
  // A second Close, including the destructor's call after an explicit one, returns false.
  if (closed_) return false;
  closed_ = true;
  const bool released =
      ownership_ == HandleOwnership::Borrowed || (IsHandle(handle_) && ::CloseHandle(handle_) != FALSE);
  // Cleared so that handle() and NativeHandle() see the file as closed.
  handle_ = INVALID_HANDLE_VALUE;
  // A caller that checks only Close still learns that a write failed.
  return released && !writeFailed_;
}

std::optional<std::intptr_t> WindowsFile::NativeHandle() const {
  // A borrowed handle is never given out, so others cannot act on it through this file.
  if (ownership_ != HandleOwnership::Owned || !IsHandle(handle_)) return std::nullopt;
  return reinterpret_cast<std::intptr_t>(handle_);
}

std::size_t WindowsFile::MaxTransfer() const { return IsDisk() ? kMaxDiskTransfer : kMaxStreamTransfer; }

// A disk that stores fewer bytes than asked is full. A pipe or console may
// take part of them now and the rest in the next call; one that takes none
// would be asked forever.
bool WindowsFile::Stored(DWORD put, DWORD asked) const { return IsDisk() ? put == asked : put != 0; }

bool WindowsFile::NoteWriteFailure() {
  // The flag sticks until Close reads it.
  writeFailed_ = true;
  return false;
}

}  // namespace zorvanel
