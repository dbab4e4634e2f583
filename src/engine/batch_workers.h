// BatchScheduler: hands the files of a run over many files to workers side
// by side, in the plan's order, each file once its content buffers fit the
// run's memory budget (engine/memory_budget.h). Whether a file may still
// start is the run's to say (engine/batch_report.h holds its state): the
// scheduler only asks, right before the file would start, and stops handing
// out files at the first no. Stop wakes the workers that wait for memory, so
// that none of them starts a file after the run has stopped.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/memory_budget.h"

namespace zorvanel {

// One per core the machine has (one when it cannot tell), or the count
// ZORVANEL_WORKERS names, a whole number from 1 up: tests and benchmarks
// force a count with it. Anything else in it is ignored.
[[nodiscard]] std::size_t BatchWorkerCount();

// What the run does with the file at an index of its list.
struct FileWork {
  std::function<std::int64_t(std::size_t)> memory;  // the content buffers it takes
  std::function<bool()> start;                       // false: the run starts no more files
  std::function<void(std::size_t)> run;              // works on it and reports it
};

class BatchScheduler {
 public:
  BatchScheduler(std::size_t files, std::int64_t memoryBudget) : files_(files), budget_(memoryBudget) {}

  // Works through the files on the calling thread and BatchWorkerCount() - 1
  // more (fewer when no more can be started, or for fewer files), and
  // returns when every one of them is back.
  void Run(const FileWork& work);

  // No more memory is handed out: the workers waiting for it give up.
  void Stop() { budget_.Close(); }

 private:
  void Work(const FileWork& work);

  std::size_t files_;
  std::atomic<std::size_t> next_{0};  // the next file to hand out
  MemoryBudget budget_;
};

}  // namespace zorvanel
