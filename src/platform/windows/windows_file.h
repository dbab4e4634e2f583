// WindowsFile: one open HANDLE as a File, the Windows twin of the POSIX
// descriptor file. ReadFile and WriteFile carry the bytes as they are: no
// line end is translated and no 0x1A ends the input, whatever the handle is.
//
// What differs by the handle's kind is a property of the file, set once:
//   - Disk (a file opened by name, the spool, a staged output): it seeks and
//     has a size, and one call moves at most 1 GiB, well inside a DWORD
//     count. A write that stores fewer bytes than asked found the disk full:
//     a failure, not a retry.
//   - Stream (a pipe or a console: the standard handles): no seek, no
//     position, no size. One call moves at most 16 MiB, well inside what a
//     pipe or console takes at once, and a write that takes part of the bytes
//     goes on with the rest. A pipe whose writer has gone reads as ended, and
//     an ended stream stays ended (a console asked again would wait for more
//     typing). Without a handle a stream reads as ended and takes no write.
// An Owned handle is closed with the file; a Borrowed one belongs to someone
// else (the process's standard handles stay open for the rest of the run)
// and is only let go.
#pragma once

#include <windows.h>

#include "platform/files.h"

namespace zorvanel {

enum class HandleKind { Disk, Stream };
enum class HandleOwnership { Owned, Borrowed };

class WindowsFile final : public File {
 public:
  WindowsFile(HANDLE handle, HandleKind kind, HandleOwnership ownership);
  ~WindowsFile() override;
  WindowsFile(const WindowsFile&) = delete;
  WindowsFile& operator=(const WindowsFile&) = delete;

  std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) override;
  bool Write(std::span<const std::uint8_t> bytes) override;
  bool Seek(std::int64_t offset, Origin origin) override;
  std::optional<std::int64_t> Position() const override;
  std::optional<std::int64_t> Size() override;
  bool Close() override;

  // An owned handle, for the platform's operations on the open file itself
  // (its state, its removal); nothing for a borrowed one or once closed.
  std::optional<std::intptr_t> NativeHandle() const override;

  // The handle itself, owned or not; INVALID_HANDLE_VALUE once closed.
  [[nodiscard]] HANDLE handle() const { return handle_; }

 private:
  [[nodiscard]] bool IsDisk() const { return kind_ == HandleKind::Disk; }
  [[nodiscard]] std::size_t MaxTransfer() const;
  [[nodiscard]] bool Stored(DWORD put, DWORD asked) const;
  bool NoteWriteFailure();

  HANDLE handle_;
  HandleKind kind_;
  HandleOwnership ownership_;
  bool ended_;  // a stream that has reached its end
  bool closed_ = false;
  bool writeFailed_ = false;
};

// Which file the system's information on an open handle describes: its
// volume serial number and file index.
[[nodiscard]] FileIdentity IdentityFrom(const BY_HANDLE_FILE_INFORMATION& information);

// True for a handle that names something: neither INVALID_HANDLE_VALUE nor
// the null a missing standard handle is.
[[nodiscard]] bool IsHandle(HANDLE handle);

// The delete-pending mark of the file open at handle (the system's plain
// disposition): a marked file goes when its last handle closes, however the
// process ends; the mark can be taken back until then.
[[nodiscard]] bool SetDeletePending(HANDLE handle, bool pending);

}  // namespace zorvanel
