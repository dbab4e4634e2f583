#include "engine/memory_budget.h"

#include <algorithm>

#include "payload/content_pipeline.h"

namespace zorvanel {
namespace {

// The payload's records, the cipher's state and the scratch of small writes.
constexpr std::int64_t kBesideTheContent = std::int64_t{64} << 10;

}  // namespace

std::int64_t ContentMemory(std::int64_t contentBytes) {
  const std::int64_t bytes = std::max<std::int64_t>(contentBytes, 0);
  // Chunks end on chunk boundaries of the file, so the content may touch one more than its length fills.
  const std::int64_t chunks = bytes / kContentChunkSize + 2;
  const std::int64_t slots = std::min(chunks, kContentChunksInFlight);
  return slots * std::min(bytes, kContentChunkSize) + kBesideTheContent;
}

MemoryBudget::Share MemoryBudget::Take(std::int64_t bytes) {
  const std::int64_t wanted = std::clamp<std::int64_t>(bytes, 0, whole_);
  std::unique_lock lock(mutex_);
  returned_.wait(lock, [&] { return free_ >= wanted; });
  free_ -= wanted;
  return Share(*this, wanted);
}

void MemoryBudget::GiveBack(std::int64_t bytes) {
  {
    const std::lock_guard lock(mutex_);
    free_ += bytes;
  }
  returned_.notify_all();
}

}  // namespace zorvanel
