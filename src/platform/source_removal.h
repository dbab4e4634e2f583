// SourceRemoval: removing a source file once its output is safe, only if it
// is still the very file that was read and nothing changed it meanwhile.
// Removing is not shredding: the bytes may survive on the disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/files.h"

namespace zorvanel {

// What an open file is and was, as far as telling a change goes.
struct FileState {
  FileIdentity identity;
  std::int64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds, the content's last change
  std::int64_t changed = 0;   // nanoseconds, the last change of the content or the entry
  std::uint64_t links = 1;    // names the file has
  auto operator<=>(const FileState&) const = default;
};

// The state of the file open at file; nothing where the system cannot tell.
[[nodiscard]] std::optional<FileState> StateOf(File& file);

// Which regular file path names, following links, and which one standard
// input reads from, where it is one: for files that must never be removed.
// Nothing for anything else, or where the system cannot tell.
[[nodiscard]] std::optional<FileIdentity> IdentityOfRegularFile(const std::string& path);
[[nodiscard]] std::optional<FileIdentity> IdentityOfStandardInput();
// When the last name of path is a symbolic link to a regular file: which
// file it points to. Nothing for any other path.
[[nodiscard]] std::optional<FileIdentity> IdentityBehindLink(const std::string& path);

// Pushes a written file and its folder's entry for it to the disk and drops
// the file's pages from the cache, so that reading it back comes from the
// disk where the system allows. A folder that may be written but not read
// (a drop box), which cannot be opened to be flushed, has its entry flushed
// with the rest of its file system. False when the file cannot be opened or
// a flush fails.
[[nodiscard]] bool SettleOnDisk(const std::string& path);

enum class Removal {
  Removed,
  Changed,       // the file changed since `before`, or the name now names another file
  OtherLinks,    // the file has other names, which would keep its content
  NotPermitted,  // the system refused the removal
  IsLink,        // the name is a symbolic link: it stays, and so does the file it points to
};

// Removes path when it still names the file open at read, that file is as
// `before` found it, and path is its only name. A path whose last name is a
// symbolic link is never removed, nor is the file read through it (IsLink).
// The name is compared with the open file; then on POSIX the name is removed
// relative to its folder, opened once (a folder that may be entered but not
// listed will do, as it does for rm), and on Windows the file is deleted
// through read itself (opened by OpenRegularToRemove), which is closed then,
// so that the name goes.
[[nodiscard]] Removal RemoveFileRead(const std::string& path, File& read, const FileState& before);

}  // namespace zorvanel
