// WindowsError: the one place a Win32 error code becomes a word of ours. The
// platform's results (a missing file, a folder that may not be read, a spool
// without room, the end of a pipe) are all told from these words, never
// from the codes themselves, so each code means one thing everywhere.
#pragma once

namespace zorvanel {

enum class WindowsError {
  Missing,        // the file or a folder on the way is not there
  AlreadyExists,  // a file or folder of that name is there already
  Denied,         // access is refused (permissions, a read-only file, a file being deleted)
  TooLong,        // a name or the whole path is longer than the system takes
  Full,           // the disk has no room
  PipeEnded,      // the other end of a pipe has gone: its end, not a fault
  NoMoreEntries,  // a folder's listing has reached its end
  Other,
};

// What the calling thread's last failed call meant. REQUIRES: called right
// after the call that failed, before any other call of the system.
[[nodiscard]] WindowsError LastWindowsError();

}  // namespace zorvanel
