#include "platform/unfinished_files.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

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

namespace {

int ClaimSlot(const std::string& path) {
  if (path.size() >= kPathCapacity) return -1;
  for (std::size_t index = 0; index < kSlots; ++index) {
    Slot& slot = slots[index];
    bool expected = false;
    if (!slot.claimed.compare_exchange_strong(expected, true)) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.live.store(true);
    return static_cast<int>(index);
  }
  return -1;
}

}  // namespace

UnfinishedFileMark::UnfinishedFileMark(const std::string& path) : slot_(ClaimSlot(path)) {}

UnfinishedFileMark::~UnfinishedFileMark() {
  if (slot_ < 0) return;
  Slot& slot = slots[static_cast<std::size_t>(slot_)];
  slot.live.store(false);
  slot.claimed.store(false);
}

void RemoveUnfinishedFiles() {
  for (Slot& slot : slots) {
    if (slot.live.exchange(false)) RemovePathNow(slot.path);
  }
}

namespace {

std::mutex hookMutex;
// Under hookMutex: the hooks that live, each under its own number.
std::map<std::uint64_t, std::function<void()>> hooks;
std::uint64_t lastHookNumber = 0;
std::atomic<std::size_t> hookCount{0};

}  // namespace

InterruptionHook::InterruptionHook(std::function<void()> beforeEnd) {
  const std::lock_guard lock(hookMutex);
  number_ = ++lastHookNumber;
  hooks.emplace(number_, std::move(beforeEnd));
  hookCount.store(hooks.size());
}

InterruptionHook::~InterruptionHook() {
  const std::lock_guard lock(hookMutex);
  hooks.erase(number_);
  hookCount.store(hooks.size());
}

bool InterruptionHooked() { return hookCount.load() > 0; }

void RunInterruptionHook() {
  const std::lock_guard lock(hookMutex);
  for (const auto& [number, hook] : hooks) hook();
}

}  // namespace zorvanel
