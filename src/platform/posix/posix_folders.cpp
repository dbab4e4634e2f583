// Folders on POSIX: opendir/readdir, stat(2) for what a path names, mkdir and
// rmdir. An entry's own type comes from lstat, so a link is known as a link.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/files.h"

namespace zorvanel {
namespace {

// Lists a folder's entries, skipping "." and "..", and marks each one that is itself a symbolic
// link; Facts uses stat, which follows links, to report a path's kind, device-and-inode identity
// and size. Make and MayEnterAndWrite build on Facts, and SystemFolders hands every caller the
// same function-local PosixFolders. DirectoryCloser closes the listing's DIR on every return from
// List.
struct DirectoryCloser {
  void operator()(DIR* directory) const { ::closedir(directory); }
};

bool IsLink(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

PathFacts TroubleOf(int error) {
  PathFacts facts;
  if (error == EACCES) facts.trouble = LookTrouble::Denied;
  if (error == ENAMETOOLONG) facts.trouble = LookTrouble::TooLong;
  return facts;
}

class PosixFolders final : public Folders {
 public:
  std::optional<std::vector<FolderEntry>> List(const std::string& folder) override {
    const std::unique_ptr<DIR, DirectoryCloser> directory(::opendir(folder.c_str()));
    if (!directory) return std::nullopt;
    std::vector<FolderEntry> entries;
    for (;;) {
      // readdir returns null both at the end and on failure; clearing errno before each call lets
      // the check after the loop tell them apart.
      errno = 0;
      const dirent* entry = ::readdir(directory.get());
      if (entry == nullptr) break;
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      // Where the file system reports DT_UNKNOWN, lstat on the joined path decides, so the link
      // itself is examined rather than its target.
      const bool link = entry->d_type == DT_LNK || (entry->d_type == DT_UNKNOWN && IsLink(Joined(folder, name)));
      entries.push_back({name, link});
    }
    if (errno != 0) return std::nullopt;
    return entries;
  }

  PathFacts Facts(const std::string& path) override {
    struct stat status {};
    if (path.empty()) return {};
    if (::stat(path.c_str(), &status) != 0) return TroubleOf(errno);
    PathFacts facts;
    facts.kind = S_ISREG(status.st_mode) ? PathKind::RegularFile
                 : S_ISDIR(status.st_mode) ? PathKind::Folder
                                           : PathKind::Other;
    facts.identity = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    facts.size = static_cast<std::int64_t>(status.st_size);
    return facts;
  }

  bool Make(const std::string& folder) override {
    if (::mkdir(folder.c_str(), 0777) == 0) return true;
    // A failing mkdir still succeeds when errno is EEXIST and a folder, or a link to one, already
    // stands there; a file there fails.
    return errno == EEXIST && Facts(folder).kind == PathKind::Folder;
  }

  bool RemoveEmpty(const std::string& folder) override { return ::rmdir(folder.c_str()) == 0; }

  bool MayEnterAndWrite(const std::string& folder) override {
    return !folder.empty() && Facts(folder).kind == PathKind::Folder && ::access(folder.c_str(), W_OK | X_OK) == 0;
  }
};

}  // namespace

Folders& SystemFolders() {
  static PosixFolders folders;
  return folders;
}

}  // namespace zorvanel
