// ProgressWindow: the window of one running job on Windows, a top-level
// window with a taskbar button of its own (the main window has none): which
// job and file (n of N), a bar with the percent, the speed and the time left,
// and Cancel (Esc and the close box too). It lives on the main window's
// thread, since the job's own is busy with the file and pumps no messages,
// and looks at the job's ProgressState a few times a second. When it shows,
// hides, shows a failure (its error state) and closes is ProgressPolicy's;
// where it stands, ProgressPlacement's; it only draws.
#pragma once

#include <windows.h>

#include <chrono>
#include <memory>
#include <optional>

#include "app/progress_state.h"
#include "app/progress_view.h"
#include "app/win32/dpi_scaling.h"
#include "app/win32/taskbar_progress.h"
#include "texts/texts.h"

namespace zorvanel {

// The controls of the window; tests find them by these numbers.
enum class ProgressControlId : int {
  Stage = 2001,  // the stage word and the percent
  File,          // the file, n of N for several
  Bar,           // the common controls' progress bar
  Detail,        // speed and time left, or that it is cancelling
  Cancel = IDCANCEL,
};

inline constexpr const wchar_t* kProgressWindowClassName = L"ZorvanelProgressWindow";
inline constexpr const char* kProgressWindowClass = "ZorvanelProgressWindow";

class ProgressWindow {
 public:
  // Creates the (hidden) window of a job on the calling thread, which must
  // pump messages; anchor: the main window, which it keeps clear of. The
  // window deletes itself once the job has ended; its handle until then.
  static HWND Open(std::shared_ptr<ProgressState> state, Language language, HWND anchor,
                   TaskbarProgressMaker taskbar = &SystemTaskbarProgress);

  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

 private:
  ProgressWindow(std::shared_ptr<ProgressState> state, Language language, HWND anchor, TaskbarProgressMaker taskbar);
  ~ProgressWindow();

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK CancelButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                           DWORD_PTR data);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void CreateControls();
  // Size, places and font for the window's DPI; again when it changes.
  void LayOutForDpi(UINT dpi);
  void Look();
  void Show();
  void ShowFailure();
  void Hide();
  void Cancel();
  void End();
  void PlaceInFreeSlot();
  void OnTaskbarButtonCreated();
  void ShowOnTaskbar();
  [[nodiscard]] HWND Control(ProgressControlId id) const;
  void SetControlText(ProgressControlId id, const std::wstring& text) const;

  std::shared_ptr<ProgressState> state_;
  Language language_;
  HWND anchor_;
  TaskbarProgressMaker makeTaskbar_;
  std::unique_ptr<TaskbarProgress> taskbar_;
  ProgressView view_;
  HWND window_ = nullptr;
  DpiFont font_;
  int slot_ = -1;          // its place among the progress windows shown
  bool everShown_ = false;
  bool failureShown_ = false;
  bool cancelling_ = false;
  int percent_ = 0;
  int taskbarPercent_ = -1;  // what the taskbar button shows
};

}  // namespace zorvanel
