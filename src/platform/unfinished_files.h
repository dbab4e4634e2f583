// UnfinishedFiles: the temporary outputs that are still being written. A
// process that ends before a job finished (Ctrl-C, a kill, the window closed
// mid-job) removes them, so an interruption leaves no partial file behind.
#pragma once

#include <string>

namespace zorvanel {

// The mark of one unfinished file on the list, held by whoever writes the
// file: made when the file is created, dropped when it has been named or
// removed. Each mark owns its slot, so dropping one never looks at another
// job's path. At most a handful are tracked at once; beyond that a file is
// simply not tracked.
class UnfinishedFileMark {
 public:
  explicit UnfinishedFileMark(const std::string& path);
  ~UnfinishedFileMark();
  UnfinishedFileMark(const UnfinishedFileMark&) = delete;
  UnfinishedFileMark& operator=(const UnfinishedFileMark&) = delete;

 private:
  int slot_;  // -1 when the list was full
};

// Removes every tracked file now. Safe inside a signal handler.
void RemoveUnfinishedFiles();

// Installs handlers for the interruptions a console program meets (SIGINT,
// SIGTERM, SIGHUP on POSIX) that remove the unfinished files and then end
// the process as the signal would have.
void RemoveUnfinishedFilesOnInterrupt();

}  // namespace zorvanel
