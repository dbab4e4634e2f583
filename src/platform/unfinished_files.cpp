#include "platform/unfinished_files.h"

#include <array>
#include <atomic>
#include <cstring>

namespace zorvanel {
namespace {

// Fixed slots, never freed: a signal handler may read them at any moment, so
// nothing here allocates or releases memory.
constexpr std::size_t kSlots = 16;
constexpr std::size_t kPathCapacity = 4096;

struct Slot {
  std::atomic<bool> claimed{false};  // owned by one writer while filled or in use
  std::atomic<bool> live{false};     // the path is complete and the file unfinished
  char path[kPathCapacity];
};

std::array<Slot, kSlots> slots;

}  // namespace

void RemovePathNow(const char* path);  // one per platform, signal-safe

void TrackUnfinishedFile(const std::string& path) {
  if (path.size() >= kPathCapacity) return;
  for (Slot& slot : slots) {
    bool expected = false;
    if (!slot.claimed.compare_exchange_strong(expected, true)) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.live.store(true);
    return;
  }
}

void ForgetUnfinishedFile(const std::string& path) {
  for (Slot& slot : slots) {
    if (!slot.live.load() || path != slot.path) continue;
    slot.live.store(false);
    slot.claimed.store(false);
    return;
  }
}

void RemoveUnfinishedFiles() {
  for (Slot& slot : slots) {
    if (slot.live.exchange(false)) RemovePathNow(slot.path);
  }
}

}  // namespace zorvanel
