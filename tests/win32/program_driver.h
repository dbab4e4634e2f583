// ProgramDriver: starts the real Zorvanel.exe and drives it the way a user's
// mouse and keyboard would, by window messages: finds the window by its class
// and the controls by id, sets texts, clicks, reads and closes message boxes,
// fills or cancels the save dialog. Every wait polls with a generous limit,
// so a slow machine is never mistaken for a failure.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/win32/control_ids.h"

namespace zorvanel::ui {

// How a message box looked: the icon is judged by the colours it is drawn in.
enum class BoxIcon { None, Error, Information, Other };

struct MessageBoxSeen {
  HWND box = nullptr;
  std::string title;  // as the ANSI functions give it
  std::string text;
  BoxIcon icon = BoxIcon::Other;
  std::string titleUtf8;  // as the wide functions give it, in UTF-8
  std::string textUtf8;
};

// Waits until condition holds or the limit passes; true when it held.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(20));

class ProgramDriver {
 public:
  // program: the .exe to run; commandLine: the whole line, program name
  // included; folder: the current folder it starts in.
  ProgramDriver(const std::string& program, const std::string& commandLine);
  // The same with a UTF-16 command line, for names no code page holds.
  ProgramDriver(const std::wstring& program, const std::wstring& commandLine);
  ~ProgramDriver();  // ends the program if it still runs
  ProgramDriver(const ProgramDriver&) = delete;
  ProgramDriver& operator=(const ProgramDriver&) = delete;

  [[nodiscard]] bool started() const { return window_ != nullptr; }
  [[nodiscard]] HWND window() const { return window_; }
  [[nodiscard]] HWND Control(ControlId id) const;

  [[nodiscard]] std::string Text(ControlId id) const;
  void SetText(ControlId id, const std::string& text) const;
  [[nodiscard]] std::string Caption() const;
  // The same through the wide functions, in UTF-8: what the window really
  // shows, whatever the system's code page.
  [[nodiscard]] std::string TextUtf8(ControlId id) const;
  void SetTextUtf8(ControlId id, const std::string& text) const;
  [[nodiscard]] std::string CaptionUtf8() const;
  [[nodiscard]] bool IsChecked(ControlId id) const;
  [[nodiscard]] bool IsTopmost() const;
  // Posted, like a real click: the program may open a modal box in response.
  void Click(ControlId id) const;
  void PressEscape(ControlId focus) const;
  // The control that has the keyboard focus in the program's window thread.
  [[nodiscard]] HWND Focus() const;
  // Tab as the window's thread receives it, sent to the focused control.
  void PressTab() const;

  // The message box the program shows next (not the save dialog).
  [[nodiscard]] std::optional<MessageBoxSeen> WaitForMessageBox() const;
  void CloseMessageBox(const MessageBoxSeen& box) const;
  // True when no message box is open.
  [[nodiscard]] bool NoMessageBox() const;
  // The reply of a question box owned by the save dialog (overwrite?): IDYES/IDNO.
  void AnswerQuestion(int button) const;

  // The weak-password box (a message box with the system's OK and Cancel
  // captioned Continue and Cancel); goOn presses the first.
  [[nodiscard]] std::optional<MessageBoxSeen> WaitForGoOnQuestion() const;
  void AnswerGoOnQuestion(HWND box, bool goOn) const;
  // Presses Continue on such a box when one is open; true when there was one.
  // The waits for the save and folder dialogs do it on the way, as the tests
  // of other things expect of a weak password.
  bool ContinueGoOnQuestion() const;

  [[nodiscard]] HWND WaitForSaveDialog() const;
  // Waits until count save dialogs are open at once and returns them.
  [[nodiscard]] std::vector<HWND> WaitForSaveDialogs(std::size_t count) const;
  [[nodiscard]] std::string SaveDialogName(HWND dialog) const;
  [[nodiscard]] std::string SaveDialogNameUtf8(HWND dialog) const;
  // Types name into the name field and presses OK.
  void ConfirmSaveDialog(HWND dialog, const std::string& name) const;
  void ConfirmSaveDialogUtf8(HWND dialog, const std::string& name) const;
  void CancelSaveDialog(HWND dialog) const;

  [[nodiscard]] HWND WaitForFolderDialog() const;
  // True when the dialog's status line shows this folder as the one selected.
  [[nodiscard]] bool FolderDialogShows(HWND dialog, const std::string& folder) const;
  // Waits until the dialog shows folder selected, then presses OK; cancelling
  // is as for the save dialog (CancelSaveDialog).
  void ConfirmFolderDialog(HWND dialog, const std::string& folder) const;

  [[nodiscard]] std::optional<DWORD> WaitForExit() const;
  // Ends the program at once, as the task manager would, and waits for it.
  void Terminate() const;
  [[nodiscard]] DWORD processId() const { return process_.dwProcessId; }

 private:
  void WaitForWindow();

  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

// Types keys as the keyboard would, into the foreground window: each pair is
// a virtual key and 0 (down) or KEYEVENTF_KEYUP. Unlike posted key messages,
// these change the key state, so Shift is really down.
void TypeKeys(std::initializer_list<std::pair<WORD, DWORD>> strokes);

// Waits until the window's caption equals caption (UTF-8: read as UTF-16).
bool WaitForCaptionUtf8(const ProgramDriver& program, const std::string& caption);

// Waits until the window's caption equals caption.
bool WaitForCaption(const ProgramDriver& program, const std::string& caption);

}  // namespace zorvanel::ui
