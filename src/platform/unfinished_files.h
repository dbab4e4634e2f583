// UnfinishedFiles: the temporary outputs that are still being written. A
// process that ends before a job finished (Ctrl-C, a kill, the window closed
// mid-job) removes them, so an interruption leaves no partial file behind.
#pragma once

#include <cstdint>
#include <functional>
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

// While one lives, an interruption handled as above first calls beforeEnd,
// on a thread of its own (never inside a signal handler, so it may lock and
// print; the process's other threads go on meanwhile), and only then removes
// the unfinished files and ends the process. A run over many files tells
// with it what it finished. Several may live at once (runs side by side);
// destroying one waits for a call in progress.
class InterruptionHook {
 public:
  explicit InterruptionHook(std::function<void()> beforeEnd);
  ~InterruptionHook();
  InterruptionHook(const InterruptionHook&) = delete;
  InterruptionHook& operator=(const InterruptionHook&) = delete;

 private:
  std::uint64_t number_;
};

// For the platforms' handlers: whether any hook lives (safe inside a signal
// handler), and calling every one (never inside one).
[[nodiscard]] bool InterruptionHooked();
void RunInterruptionHook();

}  // namespace zorvanel
