// Files: the one seam between portable code and the operating system's files.
// Paths are UTF-8 byte strings (on Windows WTF-8, so that a name holding a
// lone surrogate survives); nothing above this seam knows which OS it runs on.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorvanel {

enum class Access { Read, Write, ReadWrite };

// What happens when the file does / does not exist.
enum class Disposition {
  OpenExisting,  // open fails when missing
  CreateAlways,  // created when missing, truncated to 0 bytes when present
  OpenAlways,    // created when missing, opened as it is when present
};

// What other openers of the same file may do while this handle is open.
enum class Share { ReadWrite, WriteOnly, ReadOnly, None };

enum class Origin { Begin, Current, End };

enum class PathKind { Missing, RegularFile, Folder, Other };

// An open OS file, binary, no translation. Closed by its destructor.
class File {
 public:
  virtual ~File() = default;

  // Reads up to buffer.size() bytes at the current position.
  // On success returns the count read (0 only at the end of the file) and
  // advances the position by it. On failure returns nothing; the position is
  // then unspecified.
  [[nodiscard]] virtual std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) = 0;

  // Writes all bytes at the current position. A write that puts fewer bytes
  // on disk than asked (a full disk) is a failure. On success the position
  // advances by bytes.size().
  [[nodiscard]] virtual bool Write(std::span<const std::uint8_t> bytes) = 0;

  // On success returns true and the new position is offset from origin.
  [[nodiscard]] virtual bool Seek(std::int64_t offset, Origin origin) = 0;
  // The current position; nothing when the OS cannot tell (a closed file).
  [[nodiscard]] virtual std::optional<std::int64_t> Position() const = 0;
  [[nodiscard]] virtual std::optional<std::int64_t> Size() = 0;

  // Closes the handle and reports whether everything written reached the OS.
  // Afterwards every operation fails. Idempotent.
  [[nodiscard]] virtual bool Close() = 0;

  // The OS's own handle of the open file (a descriptor, a HANDLE), for the
  // platform's operations on the file itself; nothing when there is none.
  [[nodiscard]] virtual std::optional<std::intptr_t> NativeHandle() const { return std::nullopt; }
};

// What became of giving a finished output the target's name.
enum class Publication {
  Published,
  TargetExists,      // something appeared at the target, and replacing was not allowed
  TargetNotRegular,  // the target is a folder, a device, a pipe...: never replaced
  Failed,            // the disk or the OS refused; the target is unchanged
};

// An output being written. Destroyed unpublished, it vanishes and the target
// is untouched.
class StagedFile {
 public:
  virtual ~StagedFile() = default;

  // The content, written through this handle. It stays open until Publish.
  [[nodiscard]] virtual File& content() = 0;

  // Gives the complete content the target's name and closes it. Without
  // mayReplace this fails, changing nothing, if anything exists at the target
  // at that moment (the check and the naming are one step). With mayReplace
  // an existing regular file is replaced atomically, and the output takes
  // over its permissions (and owner, where the process may set it); a new
  // file gets the permissions any new file gets. Content that has never been
  // named is never readable by more users than that final name allows.
  [[nodiscard]] virtual Publication Publish(bool mayReplace) = 0;
};

class Files {
 public:
  virtual ~Files() = default;

  // On success returns the open file at position 0; on failure (missing for
  // OpenExisting, access denied, sharing violation, bad path) nothing.
  // Sharing is enforced by the OS on Windows. On POSIX only what advisory
  // locks can express is honoured (see the posix implementation).
  [[nodiscard]] virtual std::unique_ptr<File> Open(const std::string& path, Access access,
                                                   Disposition disposition, Share share) = 0;

  // Opens an existing regular file for reading, at position 0. What the path
  // names is looked at before anything is opened: a pipe, a device or a
  // folder there (even one swapped in after an earlier look) is refused
  // without being opened, so it can neither block the caller nor be
  // disturbed by an open. Nothing on any refusal.
  [[nodiscard]] virtual std::unique_ptr<File> OpenRegular(const std::string& path, Share share) = 0;

  // As OpenRegular, for a source to be removed once its output is safe. Where
  // the system removes an open file only through a handle opened for that
  // (Windows), the file is opened so, and others may rename or remove it too
  // while it is open (a change its removal notices); such a handle keeps out
  // every other opener that does not allow the same. Where removing it is
  // refused from the start the file is opened as OpenRegular opens it, and
  // its removal fails later.
  [[nodiscard]] virtual std::unique_ptr<File> OpenRegularToRemove(const std::string& path, Share share) {
    return OpenRegular(path, share);
  }

  // The platform's find-first test: true when anything matches the path,
  // including a folder (and, on Windows, a wildcard pattern).
  [[nodiscard]] virtual bool Exists(const std::string& path) = 0;

  [[nodiscard]] virtual PathKind Kind(const std::string& path) = 0;

  // True when both paths name the same existing file (same volume and file id),
  // whatever their spelling.
  [[nodiscard]] virtual bool SameFile(const std::string& a, const std::string& b) = 0;

  // Creates the output for `target` in the target's folder, open for reading
  // and writing, invisible under the target's name until Publish. Where the
  // file system allows it the file has no name at all while it is written, so
  // however the process ends (even killed) nothing is left behind; elsewhere
  // it has a hidden name that the OS or the interruption handlers remove.
  // Nothing when the folder is missing or not writable, or the target's name
  // is one the file system cannot hold: refused before any content is written.
  [[nodiscard]] virtual std::unique_ptr<StagedFile> Stage(const std::string& target) = 0;

  // As Stage, for a target whose folder may not exist yet: the folders
  // missing on the way to it are made. Where the file system has unnamed
  // files, the content waits in the nearest folder that exists and the
  // missing folders are made only by Publish, right before the output is
  // named in them, so an output that fails or is interrupted makes no folder
  // at all, and a folder that exists never has to be removed again (which
  // could race with another job writing into it). Elsewhere the folders are
  // made at once and removed again if the output is never named and they
  // are still empty (a process killed outright may leave one behind).
  // A folder that another job makes at the same moment is taken as it is.
  [[nodiscard]] virtual std::unique_ptr<StagedFile> StageMakingFolders(const std::string& target) = 0;

  // Removes a file; true when it is gone.
  virtual bool Remove(const std::string& path) = 0;
};

// The running platform's implementation (posix or windows).
Files& SystemFiles();

// Which file a path names, whatever its spelling: device and inode on POSIX,
// volume serial number and file index on Windows.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

// Why a path could not be looked at, when that is worth telling apart from
// "nothing is there".
enum class LookTrouble {
  None,
  Denied,   // a folder on the way may not be read or entered
  TooLong,  // longer than the system takes, as a name or as a whole path
};

// What one look at a path tells, following symbolic links.
struct PathFacts {
  PathKind kind = PathKind::Missing;
  LookTrouble trouble = LookTrouble::None;  // why it counts as Missing, when known
  FileIdentity identity;
  std::int64_t size = 0;  // bytes of a regular file
};

struct FolderEntry {
  std::string name;
  bool isLink = false;  // a symbolic link (or other reparse point) itself, whatever it points to
};

// Folders: listing, making and removing folders, for runs over many files.
class Folders {
 public:
  virtual ~Folders() = default;

  // The entries of a folder, without "." and "..", in no particular order;
  // nothing when it cannot be read.
  [[nodiscard]] virtual std::optional<std::vector<FolderEntry>> List(const std::string& folder) = 0;

  // Whether the calling process may enter the folder (look at what it holds
  // by name) and make entries in it. The final answer comes only when an
  // entry is made (quotas, ACLs and read-only mounts have their say then);
  // this is for refusing early what is bound to fail.
  [[nodiscard]] virtual bool MayEnterAndWrite(const std::string& folder) = 0;

  // Missing when nothing is there (or it cannot be looked at).
  [[nodiscard]] virtual PathFacts Facts(const std::string& path) = 0;

  // Makes one folder (its parent must exist); true when it exists afterwards.
  [[nodiscard]] virtual bool Make(const std::string& folder) = 0;

  // Removes a folder only if it is empty; true when it is gone.
  virtual bool RemoveEmpty(const std::string& folder) = 0;
};

Folders& SystemFolders();

}  // namespace zorvanel
