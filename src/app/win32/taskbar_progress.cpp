/*
 * Wraps the system taskbar list for one window behind TaskbarProgress. SystemTaskbarProgress
 * creates and initialises the COM object, and SystemTaskbar owns its single reference. The
 * registered button-created message id is looked up once and then reused.
 */
#include "app/win32/taskbar_progress.h"

#include <shobjidl.h>

namespace zorvanel {
namespace {

class SystemTaskbar final : public TaskbarProgress {
 public:
  SystemTaskbar(HWND window, ITaskbarList3* taskbar) : window_(window), taskbar_(taskbar) {}
  // Releases the reference that SystemTaskbarProgress handed over; copying is deleted so it is
  // released once.
  ~SystemTaskbar() override { taskbar_->Release(); }
  SystemTaskbar(const SystemTaskbar&) = delete;
  SystemTaskbar& operator=(const SystemTaskbar&) = delete;

  void SetValue(int percent) override {
    // The state is set back to normal on every value, so a button left showing an error or no
    // progress shows the bar again.
    taskbar_->SetProgressState(window_, TBPF_NORMAL);
    taskbar_->SetProgressValue(window_, static_cast<ULONGLONG>(percent), 100);
  }
  void SetError() override { taskbar_->SetProgressState(window_, TBPF_ERROR); }
  void Clear() override { taskbar_->SetProgressState(window_, TBPF_NOPROGRESS); }

 private:
  HWND window_;
  ITaskbarList3* taskbar_;
};

}  // namespace

std::unique_ptr<TaskbarProgress> SystemTaskbarProgress(HWND window) {
  ITaskbarList3* taskbar = nullptr;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              reinterpret_cast<void**>(&taskbar)))) {
    return nullptr;
  }
  if (FAILED(taskbar->HrInit())) {
    taskbar->Release();
    return nullptr;
  }
  return std::make_unique<SystemTaskbar>(window, taskbar);
}

UINT TaskbarButtonCreatedMessage() {
  // Registered on the first call; every later call returns the same id.
  static const UINT message = RegisterWindowMessageW(L"TaskbarButtonCreated");
  return message;
}

}  // namespace zorvanel
