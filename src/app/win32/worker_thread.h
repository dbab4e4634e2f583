// StartWorkerThread: runs a routine on a new operating-system thread with the
// default stack and returns at once. Nobody keeps the thread's handle: it is
// never waited for and ends when the routine returns (or with the process).
// A thread that cannot be started is not reported; the routine then never runs.
#pragma once

#include <functional>

namespace zorvanel {

void StartWorkerThread(std::function<void()> routine);

}  // namespace zorvanel
