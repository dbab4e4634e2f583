// MemoryBudget: the content buffers of all the files a run has in flight
// share one budget, so the memory a run takes does not grow with the number
// of workers. A file whose buffers do not fit waits until enough of the
// others are done; a file that needs more than the whole budget waits until
// it is alone. What a file takes is the estimate of the part that moves it
// (payload/content_pipeline.h, strong/strong_writer.h).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/mutex.h"

namespace zorvanel {

// The budget of a run: room for four large files at once. A strong file's
// key derivation comes on top, one at a time in a process.
inline constexpr std::int64_t kBatchMemoryBudget = std::int64_t{40} << 20;

class MemoryBudget {
 public:
  explicit MemoryBudget(std::int64_t bytes) : free_(bytes), whole_(bytes) {}

  // A share of the budget, given back when it is destroyed.
  class Share {
   public:
    Share(MemoryBudget& budget, std::int64_t bytes) : budget_(budget), bytes_(bytes) {}
    ~Share() { budget_.GiveBack(bytes_); }
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;

   private:
    MemoryBudget& budget_;
    std::int64_t bytes_;
  };

  // Waits until bytes (at most the whole budget) are free and takes them;
  // nothing once the budget is closed, however long it waited.
  [[nodiscard]] std::optional<Share> Take(std::int64_t bytes) EXCLUDES(mutex_);

  // Gives nothing more from now on and wakes every Take that waits.
  void Close() EXCLUDES(mutex_);

 private:
  void GiveBack(std::int64_t bytes) EXCLUDES(mutex_);

  Mutex mutex_;
  CondVar returned_{mutex_};
  std::int64_t free_ GUARDED_BY(mutex_);
  bool closed_ GUARDED_BY(mutex_) = false;
  const std::int64_t whole_;
};

}  // namespace zorvanel
