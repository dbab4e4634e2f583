/*
 * Records the largest heap allocation made while an AllocationWatch lives, using malloc and free
 * hooks that are installed at most once per process. Construction installs them on first use,
 * zeroes the shared maximum and starts watching; destruction stops it. The two atomics are
 * process-wide, so overlapping watches share one maximum.
 */
#include "allocation_watch.h"

#include <atomic>

// Provided by the AddressSanitizer runtime (clang and gcc alike); absent in a
// plain build, hence weak.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*mallocHook)(const volatile void*, std::size_t),
    void (*freeHook)(const volatile void*)) __attribute__((weak));

namespace zorvanel::fuzzing {
namespace {

std::atomic<bool> watching{false};
std::atomic<std::size_t> largestSeen{0};

void OnMalloc(const volatile void*, std::size_t size) {
  if (!watching.load(std::memory_order_relaxed)) return;
  std::size_t seen = largestSeen.load(std::memory_order_relaxed);
  // A failed exchange reloads seen, so the loop ends once the stored maximum is at least size.
  while (size > seen && !largestSeen.compare_exchange_weak(seen, size)) {
  }
}

void OnFree(const volatile void*) {}

bool InstallHooks() {
  if (__sanitizer_install_malloc_and_free_hooks == nullptr) return false;
  return __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
}

}  // namespace

bool AllocationWatch::active() {
  static const bool installed = InstallHooks();
  return installed;
}

AllocationWatch::AllocationWatch() {
  (void)active();
  largestSeen.store(0);
  watching.store(true);
}

AllocationWatch::~AllocationWatch() { watching.store(false); }

std::size_t AllocationWatch::largest() const { return largestSeen.load(); }

}  // namespace zorvanel::fuzzing
