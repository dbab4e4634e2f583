// StartWorkerThread: runs a routine on a new, detached thread and returns at
// once. Nothing waits for the thread; it ends when the routine returns.
#pragma once

#include <functional>

namespace zorvanel::qt {

// True when the thread started. A thread that cannot start is not retried.
bool StartWorkerThread(std::function<void()> routine);

}  // namespace zorvanel::qt
