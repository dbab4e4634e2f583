// Files on POSIX: file descriptors opened with O_CLOEXEC, read(2)/write(2)
// looping over interruptions and partial transfers.
//
// A file keeps count of its own position, so asking where it stands, or
// seeking to where it already is, costs no system call; after a failed
// transfer it asks the kernel again. A file opened with OpenRegular, for
// reading only, answers Size() with the size the open saw, without another
// look: a file that changes size while it is read shows up as a short read
// or as bytes beyond that end, which the payload's reader and writer check.
//
// Sharing. POSIX has no share modes; what can be honoured is honoured among
// Zorvanel's own openers (threads or processes) with flock(2), which on Linux
// belongs to the open file description and works whatever the access:
//   - Share::None takes an exclusive lock: it is refused while any other
//     Zorvanel opener has the file, and refuses every later one.
//   - every other share mode takes a shared lock, so those openers never
//     refuse each other but are refused by (and refuse) a Share::None holder.
// Not honoured: the finer split of ReadOnly and WriteOnly against the access
// of the other opener (a single shared/exclusive lock cannot say "readers
// welcome, writers not"), and anything done by programs that take no locks.
// A file system without flock support is opened without a lock.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

#include "platform/files.h"
#include "platform/posix/posix_staging.h"

namespace zorvanel {
namespace {

// Keeps one read(2) or write(2) well inside what every kernel transfers at once.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

enum class Outcome { Done, Retry, Failed };

// The one place an OS result becomes ours: a negative return with EINTR is
// retried, any other negative return is a failure.
Outcome OutcomeOf(long long returned) {
  if (returned >= 0) return Outcome::Done;
  return errno == EINTR ? Outcome::Retry : Outcome::Failed;
}

class PosixFile final : public File {
 public:
  // sizeAtOpen: what an fstat of this very file said as it was opened, if one was made.
  explicit PosixFile(int descriptor, std::optional<std::int64_t> sizeAtOpen = std::nullopt)
      : descriptor_(descriptor), sizeAtOpen_(sizeAtOpen) {}
  ~PosixFile() override { (void)Close(); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) override {
    std::size_t total = 0;
    while (total < buffer.size()) {
      const std::size_t want = std::min(buffer.size() - total, kMaxTransfer);
      const ssize_t got = ::read(descriptor_, buffer.data() + total, want);
      const Outcome outcome = OutcomeOf(got);
      if (outcome == Outcome::Retry) continue;
      if (outcome == Outcome::Failed) return PositionLost<std::optional<std::size_t>>(std::nullopt);
      if (got == 0) break;
      total += static_cast<std::size_t>(got);
    }
    Moved(total);
    return total;
  }

  bool Write(std::span<const std::uint8_t> bytes) override {
    std::size_t total = 0;
    while (total < bytes.size()) {
      const std::size_t want = std::min(bytes.size() - total, kMaxTransfer);
      const ssize_t put = ::write(descriptor_, bytes.data() + total, want);
      const Outcome outcome = OutcomeOf(put);
      if (outcome == Outcome::Retry) continue;
      // A write that stores nothing without an error would loop forever.
      if (outcome == Outcome::Failed || put == 0) return PositionLost(NoteWriteFailure());
      total += static_cast<std::size_t>(put);
    }
    Moved(total);
    return true;
  }

  bool Seek(std::int64_t offset, Origin origin) override {
    if (origin == Origin::Begin && position_ && *position_ == offset && offset >= 0) return true;
    if (origin == Origin::Current && position_ && offset == 0) return true;
    const int whence = origin == Origin::Begin ? SEEK_SET : origin == Origin::Current ? SEEK_CUR : SEEK_END;
    const off_t reached = ::lseek(descriptor_, static_cast<off_t>(offset), whence);
    if (OutcomeOf(reached) != Outcome::Done) return PositionLost(false);
    position_ = reached;
    return true;
  }

  std::optional<std::int64_t> Position() const override {
    if (descriptor_ < 0) return std::nullopt;
    if (position_) return position_;
    const off_t position = ::lseek(descriptor_, 0, SEEK_CUR);
    if (OutcomeOf(position) != Outcome::Done) return std::nullopt;
    position_ = position;
    return position;
  }

  std::optional<std::int64_t> Size() override {
    if (descriptor_ < 0) return std::nullopt;
    if (sizeAtOpen_) return sizeAtOpen_;
    struct stat status {};
    if (OutcomeOf(::fstat(descriptor_, &status)) != Outcome::Done) return std::nullopt;
    return status.st_size;
  }

  std::optional<std::intptr_t> NativeHandle() const override {
    if (descriptor_ < 0) return std::nullopt;
    return descriptor_;
  }

  bool Close() override {
    if (descriptor_ < 0) return false;
    // close(2) must not be retried on EINTR: the descriptor is gone either way.
    const bool closed = OutcomeOf(::close(descriptor_)) == Outcome::Done;
    descriptor_ = -1;
    position_.reset();
    return closed && !writeFailed_;
  }

 private:
  bool NoteWriteFailure() {
    writeFailed_ = true;
    return false;
  }

  void Moved(std::size_t bytes) {
    if (position_) *position_ += static_cast<std::int64_t>(bytes);
  }

  // After a failure the kernel's position is unknown here: asked again next time.
  template <typename Result>
  Result PositionLost(Result result) {
    position_.reset();
    return result;
  }

  int descriptor_;
  // Every descriptor here starts at 0 (none is opened for appending).
  mutable std::optional<std::int64_t> position_ = 0;
  std::optional<std::int64_t> sizeAtOpen_;
  bool writeFailed_ = false;
};

int OpenFlags(Access access, Disposition disposition) {
  int flags = O_CLOEXEC;
  switch (access) {
    case Access::Read:
      flags |= O_RDONLY;
      break;
    case Access::Write:
      flags |= O_WRONLY;
      break;
    case Access::ReadWrite:
      flags |= O_RDWR;
      break;
  }
  // Truncation waits until the share lock is held, so a refused open
  // changes nothing on disk.
  if (disposition != Disposition::OpenExisting) flags |= O_CREAT;
  return flags;
}

// False only when another opener's lock refuses ours.
bool TakeShareLock(int descriptor, Share share) {
  const int operation = (share == Share::None ? LOCK_EX : LOCK_SH) | LOCK_NB;
  for (;;) {
    const Outcome outcome = OutcomeOf(::flock(descriptor, operation));
    if (outcome == Outcome::Done) return true;
    if (outcome == Outcome::Failed) return errno != EWOULDBLOCK;
  }
}

bool TruncateToEmpty(int descriptor) {
  for (;;) {
    const Outcome outcome = OutcomeOf(::ftruncate(descriptor, 0));
    if (outcome != Outcome::Retry) return outcome == Outcome::Done;
  }
}

bool IsFolder(int descriptor) {
  struct stat status {};
  return ::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
}

int OpenDescriptor(const std::string& path, int flags) {
  for (;;) {
    const int descriptor = ::open(path.c_str(), flags, 0666);
    if (OutcomeOf(descriptor) != Outcome::Retry) return descriptor;
  }
}

// Locks (and for CreateAlways truncates) a freshly opened descriptor; closes
// it and returns nothing when the open must be refused.
std::unique_ptr<File> FinishOpen(int descriptor, Disposition disposition, Share share) {
  if (descriptor < 0) return nullptr;
  auto file = std::make_unique<PosixFile>(descriptor);
  // A folder is not a file to read or write, as on Windows.
  if (IsFolder(descriptor) || !TakeShareLock(descriptor, share)) return nullptr;
  if (disposition == Disposition::CreateAlways && !TruncateToEmpty(descriptor)) return nullptr;
  return file;
}

// A descriptor for reading what path names, opened only once it is known to
// be a regular file: O_PATH opens nothing (a pipe does not wait for a writer,
// a device driver is never called), and /proc/self/fd reopens the very inode
// looked at, so nothing swapped in meanwhile is opened instead. Without /proc,
// a non-blocking open and a look at what was opened come closest. status
// receives the look at the file that was opened.
int OpenRegularDescriptor(const std::string& path, struct stat& status) {
  const int located = OpenDescriptor(path, O_PATH | O_CLOEXEC);
  if (located < 0) return -1;
  if (::fstat(located, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(located);
    errno = EINVAL;
    return -1;
  }
  int descriptor = OpenDescriptor("/proc/self/fd/" + std::to_string(located), O_RDONLY | O_CLOEXEC);
  ::close(located);
  if (descriptor >= 0 || errno != ENOENT) return descriptor;
  descriptor = OpenDescriptor(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) return -1;
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    errno = EINVAL;
    return -1;
  }
  (void)::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

// The regular file path names, open for reading and share-locked: one look
// at it, which also gives its size.
std::unique_ptr<File> OpenRegularFile(const std::string& path, Share share) {
  struct stat status {};
  const int descriptor = OpenRegularDescriptor(path, status);
  if (descriptor < 0) return nullptr;
  auto file = std::make_unique<PosixFile>(descriptor, static_cast<std::int64_t>(status.st_size));
  if (!TakeShareLock(descriptor, share)) return nullptr;
  return file;
}

class PosixFiles final : public Files {
 public:
  std::unique_ptr<File> Open(const std::string& path, Access access, Disposition disposition,
                             Share share) override {
    if (path.empty()) return nullptr;
    return FinishOpen(OpenDescriptor(path, OpenFlags(access, disposition)), disposition, share);
  }

  std::unique_ptr<File> OpenRegular(const std::string& path, Share share) override {
    if (path.empty()) return nullptr;
    return OpenRegularFile(path, share);
  }

  bool Exists(const std::string& path) override {
    struct stat status {};
    return !path.empty() && ::lstat(path.c_str(), &status) == 0;
  }

  PathKind Kind(const std::string& path) override {
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0) return PathKind::Missing;
    if (S_ISREG(status.st_mode)) return PathKind::RegularFile;
    if (S_ISDIR(status.st_mode)) return PathKind::Folder;
    return PathKind::Other;
  }

  bool SameFile(const std::string& a, const std::string& b) override {
    struct stat first {};
    struct stat second {};
    if (a.empty() || b.empty() || ::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) {
      return false;
    }
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }

  std::unique_ptr<StagedFile> Stage(const std::string& target) override {
    if (target.empty()) return nullptr;
    return StageOutput(target, StagingStyle::Unnamed, MissingFolders::Refuse);
  }

  std::unique_ptr<StagedFile> StageMakingFolders(const std::string& target) override {
    if (target.empty()) return nullptr;
    return StageOutput(target, StagingStyle::Unnamed, MissingFolders::Make);
  }

  bool Remove(const std::string& path) override {
    return !path.empty() && (::unlink(path.c_str()) == 0 || errno == ENOENT);
  }
};

}  // namespace

std::unique_ptr<File> AdoptDescriptor(int descriptor) { return std::make_unique<PosixFile>(descriptor); }

Files& SystemFiles() {
  static PosixFiles files;
  return files;
}

}  // namespace zorvanel
