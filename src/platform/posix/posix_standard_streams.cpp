#include <fcntl.h>
#include <unistd.h>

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

}  // namespace

std::unique_ptr<File> StandardInputFile() { return AdoptCopyOf(STDIN_FILENO); }

std::unique_ptr<File> StandardOutputFile() { return AdoptCopyOf(STDOUT_FILENO); }

}  // namespace zorvanel
