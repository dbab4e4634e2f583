// TaskbarProgress: the progress a window's own taskbar button shows. The
// system's (ITaskbarList3) is only there once the taskbar has made the button,
// which it says with the registered "TaskbarButtonCreated" message; a test
// puts a recording one in its place.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

namespace zorvanel {

class TaskbarProgress {
 public:
  virtual ~TaskbarProgress() = default;
  // The button shows this percent (0 to 100) of the work done.
  virtual void SetValue(int percent) = 0;
  // The button shows that the work failed, at the value it had.
  virtual void SetError() = 0;
  // The button shows no progress.
  virtual void Clear() = 0;
};

// Makes the taskbar progress of a window whose button the taskbar has just
// made; nothing when the system offers none.
using TaskbarProgressMaker = std::function<std::unique_ptr<TaskbarProgress>(HWND window)>;

// The system's, through ITaskbarList3 (COM must be set up on the thread).
[[nodiscard]] std::unique_ptr<TaskbarProgress> SystemTaskbarProgress(HWND window);

// The message the taskbar sends to a window once its button exists (again).
[[nodiscard]] UINT TaskbarButtonCreatedMessage();

}  // namespace zorvanel
