// Staged outputs on POSIX.
//
// The output is created without a name (O_TMPFILE) in the target's folder and
// linked in only when it is complete, so a process that dies however it dies
// (SIGKILL, a signal without handler, a crash) leaves nothing: the kernel
// frees an unnamed file with its last descriptor. A new name is made with
// linkat, which fails rather than replaces when something appeared at the
// target meanwhile. A replacement goes through a hidden name and a rename,
// the one step that can replace atomically.
//
// Folders missing on the way to the target (StageMakingFolders) are made only
// when the output is named: until then the unnamed file waits in the nearest
// folder that exists, on the same file system, and linkat takes it into the
// folder made a moment before. An output that fails or is interrupted has
// then made no folder, and no folder ever needs removing afterwards, which
// could race with another job about to name its own output there.
//
// File systems without O_TMPFILE get a hidden name from the start,
// ".<name>.zorvanel-XXXXXX", removed by the interruption handlers and on every
// failure path; only a process killed outright can leave it behind there.
// There the missing folders are made before the hidden file, in its final
// folder, and removed again when the output is not named and they are empty
// (the other job's hidden file keeps a folder it writes into from being
// empty); an interrupted process may leave such an empty folder.
//
// Permissions: an unnamed file is created with the mode a new file gets
// here (0666 under the umask and the folder's default ACL), which is its mode
// as a new file, settled in that one step; nobody else can reach it before it
// has a name. A hidden name is narrowed to its owner at once and takes the
// new file's mode when it is named. An output that replaces a file takes that
// file's mode (and owner, where the process may set it) before it gets any
// name. Content is thus never readable by more users than its final name
// allows. Set-user-ID and set-group-ID bits are not carried over to new
// content.
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "platform/posix/posix_staging.h"
#include "platform/unfinished_files.h"

namespace zorvanel {
namespace {

constexpr mode_t kPermissionBits = 0777;

std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string RandomSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) - 2);
  std::string suffix(6, 'x');
  for (char& letter : suffix) letter = kLetters[pick(generator)];
  return suffix;
}

// ".<name>.zorvanel-XXXXXX", the name cut short when the whole would exceed
// the longest name a folder entry may have.
std::string HiddenName(const std::string& name) {
  static constexpr std::size_t kLongestName = 255;
  static const std::string kMarker = ".zorvanel-";
  std::string kept = name;
  const std::size_t room = kLongestName - 1 - kMarker.size() - 6;
  if (kept.size() > room) kept.resize(room);
  return "." + kept + kMarker + RandomSuffix();
}

template <typename Call>
int Retrying(Call call) {
  for (;;) {
    const int result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// The folder an output goes to, held open so that every step works in the
// same folder whatever happens to its path meanwhile.
class Folder {
 public:
  // prefix: the folder's path with a separator at its end, or empty for the
  // current folder.
  explicit Folder(std::string prefix)
      : prefix_(std::move(prefix)), descriptor_(Retrying([&] {
          return ::open(prefix_.empty() ? "." : prefix_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        })) {}
  // The folder `name` inside parent.
  Folder(const Folder& parent, const std::string& name)
      : prefix_(parent.PathOf(name) + "/"), descriptor_(Retrying([&] {
          return ::openat(parent.descriptor(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        })) {}
  ~Folder() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  [[nodiscard]] bool open() const { return descriptor_ >= 0; }
  [[nodiscard]] int descriptor() const { return descriptor_; }
  // The path of an entry, spelled as the target was (for the interruption handlers).
  [[nodiscard]] std::string PathOf(const std::string& name) const { return prefix_ + name; }

  // False for a name this folder's file system cannot hold.
  [[nodiscard]] bool CanHold(const std::string& name) const {
    if (name.empty() || name == "." || name == "..") return false;
    const long longest = LongestName();
    if (longest > 0 && name.size() > static_cast<std::size_t>(longest)) return false;
    struct stat status {};
    return ::fstatat(descriptor_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENAMETOOLONG;
  }

  // Makes the folder `name` here unless a folder is there already; true when
  // this call made it.
  [[nodiscard]] bool Make(const std::string& name, bool& made) const {
    made = Retrying([&] { return ::mkdirat(descriptor_, name.c_str(), 0777); }) == 0;
    if (made) return true;
    struct stat status {};
    return errno == EEXIST && ::fstatat(descriptor_, name.c_str(), &status, 0) == 0 && S_ISDIR(status.st_mode);
  }

  void Sync() const {
    const int readable = Retrying([&] { return ::openat(descriptor_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (readable < 0) return;
    (void)::fsync(readable);
    ::close(readable);
  }

 private:
  // The longest name the folder's file system takes (fstatfs), asked once
  // for each folder a thread stages into in a row rather than for every
  // file: a run over a folder stages its files one after another. Only the
  // last folder is remembered, by its path, so a folder elsewhere (which may
  // be another file system) is asked afresh. Should the path come to name
  // a folder on another file system meanwhile, the look at the name below
  // still refuses a name too long for it on most file systems, and the
  // naming on every one, which then leaves nothing either.
  [[nodiscard]] long LongestName() const {
    struct Asked {
      std::string prefix;
      long longest = -1;
    };
    thread_local std::optional<Asked> last;
    if (!last || last->prefix != prefix_) last = Asked{prefix_, ::fpathconf(descriptor_, _PC_NAME_MAX)};
    return last->longest;
  }

  std::string prefix_;
  int descriptor_;
};

// "a/b/c/" gives "a/b/" and "c"; false for the current folder and for "/".
bool SplitLastFolder(std::string prefix, std::string& parent, std::string& name) {
  while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
  if (prefix.empty() || prefix == "/") return false;
  const std::size_t slash = prefix.rfind('/');
  parent = slash == std::string::npos ? std::string() : prefix.substr(0, slash + 1);
  name = prefix.substr(slash == std::string::npos ? 0 : slash + 1);
  return true;
}

// The nearest folder on the way to the target that exists, and the names of
// the folders still missing below it, outermost first.
struct FolderChain {
  std::unique_ptr<Folder> existing;
  std::vector<std::string> missing;
};

FolderChain FindFolders(const std::string& target, MissingFolders policy) {
  FolderChain chain;
  std::string prefix = FolderPart(target);
  for (;;) {
    chain.existing = std::make_unique<Folder>(prefix);
    if (chain.existing->open() || errno != ENOENT || policy == MissingFolders::Refuse) return chain;
    std::string parent;
    std::string name;
    if (!SplitLastFolder(prefix, parent, name)) return chain;
    chain.missing.insert(chain.missing.begin(), name);
    prefix = parent;
  }
}

// Makes each missing folder in turn below start and enters it; the last one,
// or nothing on failure. made receives the paths of the folders this call
// made, outermost first. REQUIRES missing not empty.
std::unique_ptr<Folder> MakeFolders(const Folder& start, const std::vector<std::string>& missing,
                                    std::vector<std::string>* made) {
  const Folder* parent = &start;
  std::unique_ptr<Folder> folder;
  for (const std::string& name : missing) {
    bool madeHere = false;
    if (!parent->Make(name, madeHere)) return nullptr;
    if (madeHere && made != nullptr) made->push_back(parent->PathOf(name));
    folder = std::make_unique<Folder>(*parent, name);
    if (!folder->open()) return nullptr;
    parent = folder.get();
  }
  return folder;
}

// What is at a name now: lstat for "anything there", stat for "a regular file to replace".
struct TargetNow {
  bool anything = false;
  bool followed = false;  // stat succeeded (a dangling link does not)
  struct stat status {};
};

TargetNow Look(const Folder& folder, const std::string& name) {
  TargetNow now;
  struct stat link {};
  now.anything = ::fstatat(folder.descriptor(), name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0;
  now.followed = now.anything && ::fstatat(folder.descriptor(), name.c_str(), &now.status, 0) == 0;
  return now;
}

int RenameNoReplace(const Folder& folder, const std::string& from, const std::string& to) {
  return static_cast<int>(::syscall(SYS_renameat2, folder.descriptor(), from.c_str(), folder.descriptor(),
                                    to.c_str(), RENAME_NOREPLACE));
}

// Innermost first; a folder that holds anything stays.
void RemoveEmptyFolders(const std::vector<std::string>& folders) {
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) (void)::rmdir(folder->c_str());
}

class PosixStagedFile final : public StagedFile {
 public:
  // hiddenName empty: the file has no name. newFileMode: the mode to give it
  // as a new file when it is named, nothing when it has that mode already.
  // missingFolders: made on the way from folder to the target when the file
  // is named. madeFolders: made for it already, removed again (when empty) if
  // it never is.
  PosixStagedFile(std::unique_ptr<Folder> folder, std::string name, std::string hiddenName, int descriptor,
                  std::optional<mode_t> newFileMode, std::vector<std::string> missingFolders,
                  std::vector<std::string> madeFolders)
      : folder_(std::move(folder)),
        name_(std::move(name)),
        hiddenName_(std::move(hiddenName)),
        descriptor_(descriptor),
        file_(AdoptDescriptor(descriptor)),
        newFileMode_(newFileMode),
        missingFolders_(std::move(missingFolders)),
        madeFolders_(std::move(madeFolders)) {
    if (!hiddenName_.empty()) mark_.emplace(folder_->PathOf(hiddenName_));
  }

  ~PosixStagedFile() override {
    if (file_) (void)file_->Close();
    if (published_) return;
    if (!hiddenName_.empty()) RemoveHidden();
    // A folder that holds anything (another job's output) stays.
    RemoveEmptyFolders(madeFolders_);
  }

  File& content() override { return *file_; }

  Publication Publish(bool mayReplace) override {
    if (published_ || !file_) return Publication::Failed;
    if (!EnterMissingFolders()) return Publication::Failed;
    // Without replacing, the naming itself refuses a name that anything
    // holds (see NameUnnamed and MoveWithoutReplacing): no look first.
    const TargetNow now = mayReplace ? Look(*folder_, name_) : TargetNow{};
    if (now.followed && !S_ISREG(now.status.st_mode)) return Publication::TargetNotRegular;
    const bool replacing = now.followed;
    if (!TakeFinalPermissions(replacing ? &now.status : nullptr)) return Publication::Failed;
    // The content reaches the disk before the name of an existing file moves
    // to it, so a crash never swaps the old file for an empty one. A new name
    // has nothing to lose and is written back in the kernel's own time.
    if (replacing) (void)::fsync(descriptor_);
    const Publication named = hiddenName_.empty() ? NameUnnamed(mayReplace) : NameHidden(mayReplace);
    if (named == Publication::Published) {
      published_ = true;
      if (replacing) folder_->Sync();
    }
    return named;
  }

 private:
  // The unnamed file waited in the nearest existing folder; the folders on
  // the way to the target are made now, and it is named in the last one.
  bool EnterMissingFolders() {
    if (missingFolders_.empty()) return true;
    std::unique_ptr<Folder> target = MakeFolders(*folder_, missingFolders_, nullptr);
    if (!target) return false;
    folder_ = std::move(target);
    missingFolders_.clear();
    return true;
  }

  bool TakeFinalPermissions(const struct stat* replaced) {
    std::optional<mode_t> mode = newFileMode_;
    if (replaced != nullptr) {
      // Only root may give a file away; anyone may keep a group they are in.
      (void)::fchown(descriptor_, replaced->st_uid, replaced->st_gid);
      mode = replaced->st_mode & kPermissionBits;
    }
    return !mode || Retrying([&] { return ::fchmod(descriptor_, *mode); }) == 0;
  }

  Publication NameUnnamed(bool mayReplace) {
    if (!mayReplace) {
      if (LinkAs(name_) != 0) return errno == EEXIST ? Publication::TargetExists : Publication::Failed;
      if (file_->Close()) return Publication::Published;
      (void)::unlinkat(folder_->descriptor(), name_.c_str(), 0);
      return Publication::Failed;
    }
    // linkat never replaces: a hidden name first, then the rename that does.
    for (int attempt = 0; attempt < 100 && hiddenName_.empty(); ++attempt) {
      std::string candidate = HiddenName(name_);
      if (LinkAs(candidate) == 0) {
        hiddenName_ = std::move(candidate);
        mark_.emplace(folder_->PathOf(hiddenName_));
      } else if (errno != EEXIST) {
        return Publication::Failed;
      }
    }
    if (hiddenName_.empty()) return Publication::Failed;
    return NameHidden(true);
  }

  int LinkAs(const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
    return Retrying([&] {
      return ::linkat(AT_FDCWD, self.c_str(), folder_->descriptor(), name.c_str(), AT_SYMLINK_FOLLOW);
    });
  }

  Publication NameHidden(bool mayReplace) {
    // A close that fails may have lost buffered bytes: never name such a file.
    if (!file_->Close()) return Publication::Failed;
    const int dir = folder_->descriptor();
    if (mayReplace) {
      if (Retrying([&] { return ::renameat(dir, hiddenName_.c_str(), dir, name_.c_str()); }) != 0) {
        return Publication::Failed;
      }
    } else if (const Publication moved = MoveWithoutReplacing(); moved != Publication::Published) {
      return moved;
    }
    mark_.reset();
    return Publication::Published;
  }

  Publication MoveWithoutReplacing() {
    const int dir = folder_->descriptor();
    if (Retrying([&] { return RenameNoReplace(*folder_, hiddenName_, name_); }) == 0) return Publication::Published;
    if (errno == EEXIST) return Publication::TargetExists;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return Publication::Failed;
    // A file system without the no-replace rename: a hard link also refuses
    // an existing name, and the hidden name goes afterwards.
    if (Retrying([&] { return ::linkat(dir, hiddenName_.c_str(), dir, name_.c_str(), 0); }) == 0) {
      (void)::unlinkat(dir, hiddenName_.c_str(), 0);
      return Publication::Published;
    }
    if (errno == EEXIST) return Publication::TargetExists;
    if (errno != EPERM && errno != EOPNOTSUPP) return Publication::Failed;
    // Neither (a file system without hard links, such as FAT): the last look
    // and the rename are as close together as this system allows.
    if (Look(*folder_, name_).anything) return Publication::TargetExists;
    if (Retrying([&] { return ::renameat(dir, hiddenName_.c_str(), dir, name_.c_str()); }) != 0) {
      return Publication::Failed;
    }
    return Publication::Published;
  }

  void RemoveHidden() {
    (void)::unlinkat(folder_->descriptor(), hiddenName_.c_str(), 0);
    mark_.reset();
  }

  std::unique_ptr<Folder> folder_;
  std::string name_;
  std::string hiddenName_;
  int descriptor_;
  std::unique_ptr<File> file_;
  std::optional<mode_t> newFileMode_;
  std::vector<std::string> missingFolders_;
  std::vector<std::string> madeFolders_;
  bool published_ = false;
  std::optional<UnfinishedFileMark> mark_;  // while the file has a hidden name
};

// The mode a new file gets here (0666 under the umask and the folder's
// default ACL), read back from the fresh, still empty file; the file itself
// is then narrowed to its owner until it is named.
bool NarrowNewFile(int descriptor, mode_t& newFileMode) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return false;
  newFileMode = status.st_mode & kPermissionBits;
  return Retrying([&] { return ::fchmod(descriptor, newFileMode & 0600); }) == 0;
}

bool UnnamedFilesWork() {
  // Naming an unnamed file goes through /proc; without it stay with names.
  // Asked once: /proc does not come and go under a running process.
  static const bool work = ::access("/proc/self/fd", X_OK) == 0;
  return work;
}

// The descriptor, or -1 with errno set.
int CreateUnnamed(const Folder& folder) {
  return Retrying([&] { return ::openat(folder.descriptor(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666); });
}

bool UnnamedUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// The descriptor and its name, or -1.
int CreateHidden(const Folder& folder, const std::string& name, std::string& hiddenName) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = HiddenName(name);
    const int descriptor = Retrying([&] {
      return ::openat(folder.descriptor(), candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    });
    if (descriptor >= 0) {
      // Other Zorvanel openers honour the lock: nobody reads it half written.
      (void)::flock(descriptor, LOCK_EX | LOCK_NB);
      hiddenName = std::move(candidate);
      return descriptor;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

bool CanHoldAll(const Folder& folder, const std::string& name, const std::vector<std::string>& missingFolders) {
  if (!folder.CanHold(name)) return false;
  for (const std::string& folderName : missingFolders) {
    if (!folder.CanHold(folderName)) return false;
  }
  return true;
}

// Wraps a freshly created unnamed file, which has its mode as a new file already.
std::unique_ptr<StagedFile> AdoptUnnamed(std::unique_ptr<Folder> folder, const std::string& name, int descriptor,
                                         std::vector<std::string> missingFolders) {
  return std::make_unique<PosixStagedFile>(std::move(folder), name, std::string(), descriptor, std::nullopt,
                                           std::move(missingFolders), std::vector<std::string>());
}

// Wraps a freshly created file with a hidden name, narrowed to its owner;
// nothing (and the file and folders made for it gone) when even that fails.
std::unique_ptr<StagedFile> AdoptHidden(std::unique_ptr<Folder> folder, const std::string& name,
                                        std::string hiddenName, int descriptor,
                                        std::vector<std::string> madeFolders) {
  mode_t newFileMode = 0;
  if (!NarrowNewFile(descriptor, newFileMode)) {
    if (!hiddenName.empty()) (void)::unlinkat(folder->descriptor(), hiddenName.c_str(), 0);
    ::close(descriptor);
    RemoveEmptyFolders(madeFolders);
    return nullptr;
  }
  return std::make_unique<PosixStagedFile>(std::move(folder), name, std::move(hiddenName), descriptor, newFileMode,
                                           std::vector<std::string>(), std::move(madeFolders));
}

// A file with a name must be written in its final folder: the missing
// folders are made first.
std::unique_ptr<StagedFile> StageHidden(FolderChain chain, const std::string& name) {
  std::unique_ptr<Folder> folder = std::move(chain.existing);
  std::vector<std::string> madeFolders;
  if (!chain.missing.empty()) folder = MakeFolders(*folder, chain.missing, &madeFolders);
  std::string hiddenName;
  const int descriptor = folder ? CreateHidden(*folder, name, hiddenName) : -1;
  if (descriptor < 0) {
    RemoveEmptyFolders(madeFolders);
    return nullptr;
  }
  return AdoptHidden(std::move(folder), name, std::move(hiddenName), descriptor, std::move(madeFolders));
}

}  // namespace

std::unique_ptr<StagedFile> StageOutput(const std::string& target, StagingStyle style, MissingFolders missing) {
  const std::string name = NamePart(target);
  FolderChain chain = FindFolders(target, missing);
  if (!chain.existing->open() || !CanHoldAll(*chain.existing, name, chain.missing)) return nullptr;
  if (style == StagingStyle::Unnamed && UnnamedFilesWork()) {
    const int descriptor = CreateUnnamed(*chain.existing);
    if (descriptor >= 0) {
      return AdoptUnnamed(std::move(chain.existing), name, descriptor, std::move(chain.missing));
    }
    if (!UnnamedUnsupported(errno)) return nullptr;
  }
  return StageHidden(std::move(chain), name);
}

}  // namespace zorvanel
