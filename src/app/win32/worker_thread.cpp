#include "app/win32/worker_thread.h"

#include <windows.h>
#include <ole2.h>

#include <memory>

namespace zorvanel {
namespace {

DWORD WINAPI RunRoutine(LPVOID parameter) {
  std::unique_ptr<std::function<void()>> routine(static_cast<std::function<void()>*>(parameter));
  // The save dialog a job shows from this thread browses the shell's folders,
  // which needs COM on the thread that shows it.
  const HRESULT ole = OleInitialize(nullptr);
  (*routine)();
  if (SUCCEEDED(ole)) OleUninitialize();
  return 0;
}

}  // namespace

void StartWorkerThread(std::function<void()> routine) {
  auto owned = std::make_unique<std::function<void()>>(std::move(routine));
  HANDLE thread = CreateThread(nullptr, 0, &RunRoutine, owned.get(), 0, nullptr);
  if (thread == nullptr) return;
  owned.release();  // the thread owns it now
  CloseHandle(thread);
}

}  // namespace zorvanel
