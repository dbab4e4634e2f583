#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/source_removal.h"

namespace zorvanel {
namespace {

std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileState StateFrom(const struct stat& status) {
  FileState state;
  state.identity = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
  state.size = status.st_size;
  state.modified = Nanoseconds(status.st_mtim);
  state.changed = Nanoseconds(status.st_ctim);
  state.links = static_cast<std::uint64_t>(status.st_nlink);
  return state;
}

int OpenRetrying(const char* path, int flags) {
  int descriptor = -1;
  do {
    descriptor = ::open(path, flags);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

// Closes a descriptor when the scope ends.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  [[nodiscard]] int get() const { return descriptor_; }

 private:
  int descriptor_;
};

// The folder part and the name part of a path ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A folder to look up and remove names in. One that may be entered but not
// listed cannot be opened for reading; a path-only descriptor is enough for
// that, as it is for rm, though not for a flush.
struct FolderToRemoveIn {
  Descriptor descriptor;
  bool flushable;
};

FolderToRemoveIn OpenFolderToRemoveIn(const std::string& folder) {
  const int readable = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (readable >= 0 || errno != EACCES) return {Descriptor(readable), true};
  return {Descriptor(OpenRetrying(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)), false};
}

// Puts the file's entry in its folder on the disk. A folder that may be
// written but not read cannot be opened to be flushed; flushing the file
// system the file lies on puts the entry there with everything else.
bool FlushEntryOf(const std::string& path, int file) {
  const Descriptor folder(OpenRetrying(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) return ::fsync(folder.get()) == 0;
  return errno == EACCES && ::syncfs(file) == 0;
}

}  // namespace

std::optional<FileState> StateOf(File& file) {
  const std::optional<std::intptr_t> descriptor = file.NativeHandle();
  struct stat status {};
  if (!descriptor || ::fstat(static_cast<int>(*descriptor), &status) != 0) return std::nullopt;
  return StateFrom(status);
}

std::optional<FileIdentity> IdentityOfRegularFile(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return StateFrom(status).identity;
}

std::optional<FileIdentity> IdentityOfStandardInput() {
  struct stat status {};
  if (::fstat(STDIN_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return StateFrom(status).identity;
}

std::optional<FileIdentity> IdentityBehindLink(const std::string& path) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISLNK(named.st_mode)) return std::nullopt;
  return IdentityOfRegularFile(path);
}

bool SettleOnDisk(const std::string& path) {
  const Descriptor file(OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (file.get() < 0 || ::fsync(file.get()) != 0 || !FlushEntryOf(path, file.get())) return false;
  // Clean pages only can be dropped; after the fsync above they all are.
  (void)::posix_fadvise(file.get(), 0, 0, POSIX_FADV_DONTNEED);
  return true;
}

Removal RemoveFileRead(const std::string& path, File& read, const FileState& before) {
  const std::optional<FileState> now = StateOf(read);
  if (!now) return Removal::NotPermitted;
  const std::string name = NameOf(path);
  if (name.empty() || name == "." || name == "..") return Removal::Changed;
  const FolderToRemoveIn folder = OpenFolderToRemoveIn(FolderOf(path));
  if (folder.descriptor.get() < 0) return Removal::NotPermitted;
  // The name, not what a link there points to, must be the file read.
  struct stat named {};
  if (::fstatat(folder.descriptor.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return Removal::Changed;
  if (S_ISLNK(named.st_mode)) return Removal::IsLink;
  if (*now != before) return now->links != before.links && now->links > 1 ? Removal::OtherLinks : Removal::Changed;
  if (now->links > 1) return Removal::OtherLinks;
  if (StateFrom(named).identity != now->identity) return Removal::Changed;
  if (::unlinkat(folder.descriptor.get(), name.c_str(), 0) != 0) {
    return errno == ENOENT ? Removal::Changed : Removal::NotPermitted;
  }
  if (folder.flushable) (void)::fsync(folder.descriptor.get());
  return Removal::Removed;
}

}  // namespace zorvanel
