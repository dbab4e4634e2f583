/*
 * Take waits until enough of the budget is free and subtracts it; each Share's destructor returns
 * its bytes through GiveBack, which wakes every waiting Take.
 */
#include "engine/memory_budget.h"

#include <algorithm>

namespace zorvanel {

std::optional<MemoryBudget::Share> MemoryBudget::Take(std::int64_t bytes) {
  // A 100 MiB request against a 40 MiB whole takes 40 MiB; a negative one takes nothing.
  const std::int64_t wanted = std::clamp<std::int64_t>(bytes, 0, whole_);
  const MutexLock lock(mutex_);
  while (!closed_ && free_ < wanted) returned_.Wait();
  if (closed_) return std::nullopt;
  free_ -= wanted;
  return std::optional<Share>(std::in_place, *this, wanted);
}

void MemoryBudget::Close() {
  {
    const MutexLock lock(mutex_);
    closed_ = true;
  }
  returned_.SignalAll();
}

void MemoryBudget::GiveBack(std::int64_t bytes) {
  {
    const MutexLock lock(mutex_);
    free_ += bytes;
  }
  returned_.SignalAll();
}

}  // namespace zorvanel
