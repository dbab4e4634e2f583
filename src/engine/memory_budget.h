// MemoryBudget: the content buffers of all the files a run has in flight
// share one budget, so the memory a run takes does not grow with the number
// of workers. A file whose buffers do not fit waits until enough of the
// others are done; a file that needs more than the whole budget waits until
// it is alone.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace zorvanel {

// What the content of a file of this many bytes takes while it moves through
// the content pipeline: its ring of chunk buffers (at most
// kContentChunksInFlight chunks of kContentChunkSize) and the few small
// buffers beside it.
[[nodiscard]] std::int64_t ContentMemory(std::int64_t contentBytes);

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

  // Waits until bytes (at most the whole budget) are free and takes them.
  [[nodiscard]] Share Take(std::int64_t bytes);

 private:
  void GiveBack(std::int64_t bytes);

  std::mutex mutex_;
  std::condition_variable returned_;
  std::int64_t free_;
  const std::int64_t whole_;
};

}  // namespace zorvanel
