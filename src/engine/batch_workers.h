// How many files of a run over many files are worked on side by side.
#pragma once

#include <cstddef>

namespace zorvanel {

// One per core the machine has (one when it cannot tell), or the count
// ZORVANEL_WORKERS names, a whole number from 1 up: tests and benchmarks
// force a count with it. Anything else in it is ignored.
[[nodiscard]] std::size_t BatchWorkerCount();

}  // namespace zorvanel
