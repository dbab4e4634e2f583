#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <array>
#include <cstdio>

#include "platform/standard_streams.h"

namespace zorvanel {
namespace {

bool IsHandle(HANDLE handle) { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }

// Keeps one ReadFile or WriteFile well inside what a pipe or console takes at once.
constexpr DWORD kMaxTransfer = DWORD{1} << 24;

// A standard handle as a File: ReadFile and WriteFile carry the bytes as
// they are. The handle belongs to the process and is never closed here.
class StandardStreamFile final : public File {
 public:
  // Without a handle the stream is missing: it reads as ended and takes no write.
  explicit StandardStreamFile(HANDLE handle) : handle_(handle), ended_(!IsHandle(handle)) {}

  std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) override {
    std::size_t total = 0;
    while (total < buffer.size() && !ended_) {
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(buffer.size() - total, kMaxTransfer));
      DWORD got = 0;
      if (ReadFile(handle_, buffer.data() + total, want, &got, nullptr) == 0) {
        // A pipe whose writer has gone reports its end as an error.
        if (GetLastError() != ERROR_BROKEN_PIPE) return std::nullopt;
        ended_ = true;
        break;
      }
      if (got == 0) {
        ended_ = true;
        break;
      }
      total += got;
    }
    return total;
  }

  bool Write(std::span<const std::uint8_t> bytes) override {
    if (!IsHandle(handle_)) {
      failed_ = true;
      return false;
    }
    std::size_t total = 0;
    while (total < bytes.size()) {
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - total, kMaxTransfer));
      DWORD put = 0;
      if (WriteFile(handle_, bytes.data() + total, want, &put, nullptr) == 0 || put == 0) {
        failed_ = true;
        return false;
      }
      total += put;
    }
    return true;
  }

  bool Seek(std::int64_t, Origin) override { return false; }
  std::optional<std::int64_t> Position() const override { return std::nullopt; }
  std::optional<std::int64_t> Size() override { return std::nullopt; }
  bool Close() override {
    if (closed_) return false;
    closed_ = true;
    return !failed_;
  }

 private:
  HANDLE handle_;
  bool ended_ = false;
  bool failed_ = false;
  bool closed_ = false;
};

std::unique_ptr<File> StreamOf(DWORD which, std::FILE* stream) {
  // The C runtime's side of the stream is switched too, so that nothing
  // written through it translates line ends or stops at 0x1A.
  (void)_setmode(_fileno(stream), _O_BINARY);
  return std::make_unique<StandardStreamFile>(GetStdHandle(which));
}

// Which standard handles were missing at start: input, output, error.
std::array<bool, 3> missingAtStart{};

}  // namespace

void SecureStandardStreams() {
  // A missing handle stays missing: Windows hands out no handle values a
  // later file could take, so there is nothing to fill in, only to note.
  missingAtStart = {!IsHandle(GetStdHandle(STD_INPUT_HANDLE)), !IsHandle(GetStdHandle(STD_OUTPUT_HANDLE)),
                    !IsHandle(GetStdHandle(STD_ERROR_HANDLE))};
}

std::optional<FileIdentity> StandardStreamFileIdentity(StandardStream stream) {
  const DWORD which = stream == StandardStream::Input    ? STD_INPUT_HANDLE
                      : stream == StandardStream::Output ? STD_OUTPUT_HANDLE
                                                         : STD_ERROR_HANDLE;
  const HANDLE handle = GetStdHandle(which);
  BY_HANDLE_FILE_INFORMATION information{};
  if (!IsHandle(handle) || GetFileType(handle) != FILE_TYPE_DISK ||
      GetFileInformationByHandle(handle, &information) == 0 ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  return FileIdentity{information.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

bool StandardStreamWasClosed(StandardStream stream) {
  switch (stream) {
    case StandardStream::Input: return missingAtStart[0];
    case StandardStream::Output: return missingAtStart[1];
    case StandardStream::Error: return missingAtStart[2];
  }
  return false;
}

std::unique_ptr<File> StandardInputFile() { return StreamOf(STD_INPUT_HANDLE, stdin); }

std::unique_ptr<File> StandardOutputFile() { return StreamOf(STD_OUTPUT_HANDLE, stdout); }

}  // namespace zorvanel
