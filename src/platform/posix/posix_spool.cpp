#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix/posix_staging.h"
#include "platform/spool.h"

namespace zorvanel {
namespace {

std::string SpoolFolder() {
  const char* folder = ::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? std::string(folder) : std::string("/tmp");
}

// Where the file system has no unnamed files, a named one is made and its
// name dropped at once: it is visible for a moment, never with content.
int NamedThenUnlinked(const std::string& folder) {
  std::string pattern = folder + "/.zorvanel-spool-XXXXXX";
  const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (descriptor < 0) return -1;
  if (::unlink(pattern.c_str()) != 0) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

SpoolTrouble TroubleOf(int error) {
  switch (error) {
    case ENOENT: return SpoolTrouble::FolderMissing;
    case ENOTDIR: return SpoolTrouble::NotAFolder;
    case ENOSPC:
    case EDQUOT: return SpoolTrouble::Full;
    default: return SpoolTrouble::NotWritable;  // EACCES, EPERM, EROFS and the like
  }
}

}  // namespace

OpenedSpool OpenSpool() {
  const std::string folder = SpoolFolder();
  int descriptor = -1;
  do {
    descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC | O_EXCL, 0600);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    descriptor = NamedThenUnlinked(folder);
  }
  if (descriptor < 0) return {nullptr, TroubleOf(errno)};
  return {AdoptDescriptor(descriptor), SpoolTrouble::None};
}

}  // namespace zorvanel
