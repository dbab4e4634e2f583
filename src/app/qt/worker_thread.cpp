#include "worker_thread.h"

#include <system_error>
#include <thread>

namespace zorvanel::qt {

bool StartWorkerThread(std::function<void()> routine) {
  try {
    std::thread(std::move(routine)).detach();
    return true;
  } catch (const std::system_error&) {
    // Out of threads: the button press simply has no effect.
    return false;
  }
}

}  // namespace zorvanel::qt
