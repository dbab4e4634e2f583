// AllocationWatch: the largest single heap allocation made while it lives, as
// seen by the sanitizer allocator's hooks. Without a sanitizer it sees nothing
// and largest() stays 0, so checks built on it pass vacuously.
#pragma once

#include <cstddef>

namespace zorvanel::fuzzing {

class AllocationWatch {
 public:
  AllocationWatch();
  ~AllocationWatch();
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;

  [[nodiscard]] std::size_t largest() const;
  // Whether allocations are seen at all in this build.
  [[nodiscard]] static bool active();
};

}  // namespace zorvanel::fuzzing
