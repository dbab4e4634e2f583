// UnfinishedFiles: the temporary outputs that are still being written. A
// process that ends before a job finished (Ctrl-C, a kill, the window closed
// mid-job) removes them, so an interruption leaves no partial file behind.
#pragma once

#include <string>

namespace zorvanel {

// Called by the Files implementation when it creates and when it renames or
// removes a temporary output. At most a handful are tracked at once; beyond
// that a file is simply not tracked.
void TrackUnfinishedFile(const std::string& path);
void ForgetUnfinishedFile(const std::string& path);

// Removes every tracked file now. Safe inside a signal handler.
void RemoveUnfinishedFiles();

// Installs handlers for the interruptions a console program meets (SIGINT,
// SIGTERM, SIGHUP on POSIX) that remove the unfinished files and then end
// the process as the signal would have.
void RemoveUnfinishedFilesOnInterrupt();

}  // namespace zorvanel
