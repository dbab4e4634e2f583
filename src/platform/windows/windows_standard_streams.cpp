// The standard streams on Windows: each standard handle as a WindowsFile of
// the Stream kind, borrowed, since the handle belongs to the process.
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <array>
#include <cstdio>

#include "platform/standard_streams.h"
#include "platform/windows/windows_file.h"

namespace zorvanel {
namespace {

std::unique_ptr<File> StreamOf(DWORD which, std::FILE* stream) {
  // The C runtime's side of the stream is switched too, so that nothing
  // written through it translates line ends or stops at 0x1A.
  (void)_setmode(_fileno(stream), _O_BINARY);
  return std::make_unique<WindowsFile>(GetStdHandle(which), HandleKind::Stream, HandleOwnership::Borrowed);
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
  return IdentityFrom(information);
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
