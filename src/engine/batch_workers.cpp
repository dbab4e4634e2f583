#include "engine/batch_workers.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace zorvanel {
namespace {

// More would only add threads waiting for the same disk and memory budget.
constexpr std::size_t kMostWorkers = 256;

std::size_t ForcedCount() {
  const char* text = std::getenv("ZORVANEL_WORKERS");
  if (text == nullptr) return 0;
  const std::string_view digits(text);
  std::size_t count = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (error != std::errc() || end != digits.data() + digits.size()) return 0;
  return count;
}

}  // namespace

std::size_t BatchWorkerCount() {
  std::size_t count = ForcedCount();
  if (count == 0) count = std::thread::hardware_concurrency();
  if (count == 0) count = 1;
  return count < kMostWorkers ? count : kMostWorkers;
}

void BatchScheduler::Run(const FileWork& work) {
  const std::size_t workers = std::min(BatchWorkerCount(), files_);
  std::vector<std::jthread> helpers;
  for (std::size_t count = 1; count < workers; ++count) {
    try {
      helpers.emplace_back([this, &work] { Work(work); });
    } catch (const std::system_error&) {
      break;  // fewer workers, same results
    }
  }
  Work(work);
}

// Takes the next file until none is left. The memory comes first and the
// question whether the file may start last, so that a wait for memory never
// outlasts a stop unseen.
void BatchScheduler::Work(const FileWork& work) {
  for (;;) {
    const std::size_t index = next_.fetch_add(1);
    if (index >= files_) return;
    const std::optional<MemoryBudget::Share> memory = budget_.Take(work.memory(index));
    if (!memory || !work.start()) {
      Stop();
      return;
    }
    work.run(index);
  }
}

}  // namespace zorvanel
