#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/posix/posix_staging.h"
#include "platform/standard_streams.h"

namespace zorvanel {
namespace {

// A descriptor of its own for the stream, so that closing the File leaves
// the process's stream as it was.
std::unique_ptr<File> AdoptCopyOf(int stream) {
  const int descriptor = ::fcntl(stream, F_DUPFD_CLOEXEC, 0);
  if (descriptor < 0) return nullptr;
  return AdoptDescriptor(descriptor);
}

// Which of descriptors 0, 1 and 2 were closed at start.
std::array<bool, 3> closedAtStart{};

bool IsClosed(int descriptor) { return ::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF; }

}  // namespace

void SecureStandardStreams() {
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (!IsClosed(descriptor)) continue;
    closedAtStart[static_cast<std::size_t>(descriptor)] = true;
    // The lower numbers are open by now, so the lowest free one is this one.
    const int opened = ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor) {
      (void)::dup2(opened, descriptor);
      ::close(opened);
    }
  }
}

bool StandardStreamWasClosed(StandardStream stream) {
  switch (stream) {
    case StandardStream::Input: return closedAtStart[STDIN_FILENO];
    case StandardStream::Output: return closedAtStart[STDOUT_FILENO];
    case StandardStream::Error: return closedAtStart[STDERR_FILENO];
  }
  return false;
}

std::optional<FileIdentity> StandardStreamFileIdentity(StandardStream stream) {
  const int descriptor = stream == StandardStream::Input    ? STDIN_FILENO
                         : stream == StandardStream::Output ? STDOUT_FILENO
                                                            : STDERR_FILENO;
  struct stat status {};
  if (StandardStreamWasClosed(stream) || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

std::unique_ptr<File> StandardInputFile() { return AdoptCopyOf(STDIN_FILENO); }

std::unique_ptr<File> StandardOutputFile() { return AdoptCopyOf(STDOUT_FILENO); }

}  // namespace zorvanel
