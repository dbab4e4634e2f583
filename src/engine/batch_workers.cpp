#include "engine/batch_workers.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <thread>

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

}  // namespace zorvanel
