/*
 * Forwards each JobWindow call to MainWindow, converting UTF-8 texts to UTF-16 for message boxes
 * and questions. Before the save and folder dialogs open, the path is checked against the system
 * limit. A path that is too long brings an error message and a result reported as a cancel.
 */
#include "app/win32/window_job_window.h"

#include "app/win32/dialog_owner.h"
#include "app/win32/file_dialog_win32.h"
#include "app/win32/folder_dialog_win32.h"
#include "app/win32/main_window.h"
#include "app/win32/progress_window.h"
#include "app/win32/show_message.h"
#include "app/win32/window_text.h"
#include "platform/windows/wide_text.h"

namespace zorvanel {

std::string WindowJobWindow::ReadPathBox() { return window_.BoxText(ControlId::PathBox); }

std::string WindowJobWindow::ReadPasswordBox() { return window_.BoxText(ControlId::PasswordBox); }

std::string WindowJobWindow::ReadConfirmationBox() { return window_.BoxText(ControlId::ConfirmationBox); }

void WindowJobWindow::SetPathBox(std::string_view text) { window_.SetBoxText(ControlId::PathBox, text); }

void WindowJobWindow::SetCaption(std::string_view caption) { window_.SetCaption(caption); }

Language WindowJobWindow::ReadLanguage() { return window_.language(); }

std::optional<std::string> WindowJobWindow::ReadRememberedPasswordBytes() { return window_.RememberedPasswordBytes(); }

FileFormat WindowJobWindow::ReadFormat() { return window_.format(); }

bool WindowJobWindow::AskToGoOn(std::string_view text, std::string_view title, std::string_view goOn,
                                std::string_view stop) {
  return AskQuestion(window_, WideFromUtf8(text), WideFromUtf8(title), WideFromUtf8(goOn),
                     WideFromUtf8(stop));
}

void WindowJobWindow::ShowMessage(std::string_view text, MessageIcon icon, std::string_view title) {
  zorvanel::ShowMessage(window_, WideFromUtf8(text), icon, WideFromUtf8(title));
}

bool WindowJobWindow::OpenSaveDialog(FileDialogSettings& settings) {
  // Refused settings end as a cancel, because RefuseLongPath returns false after its message.
  if (!FitsSystemDialog(settings)) return RefuseLongPath();
  // The owner lives only as long as the dialog call and ends when the method returns.
  const DialogOwner owner(window_.Frame());
  return ShowFileDialog(FileDialogKind::Save, settings, owner.handle());
}

bool WindowJobWindow::OpenFolderDialog(std::string_view title, std::string& folder) {
  // The limit counts UTF-16 units, which the system dialog takes, not UTF-8 bytes. A 200-character
  // Chinese path is 600 bytes but only 200 units.
  if (WideFromUtf8(folder).size() > kSystemDialogPathLimit) return RefuseLongPath();
  const DialogOwner owner(window_.Frame());
  return ShowFolderDialog(title, folder, owner.handle());
}

std::unique_ptr<JobProgress> WindowJobWindow::OpenProgress(Language language) {
  auto state = std::make_shared<ProgressState>();
  // The window opens on the window's thread, and the job keeps the same ProgressState through
  // SharedJobProgress, so both sides share one state.
  window_.RunOnWindowThread([&] { ProgressWindow::Open(state, language, window_.handle()); });
  return std::make_unique<SharedJobProgress>(state);
}

bool WindowJobWindow::RefuseLongPath() {
  // The language is read when the refusal happens, so the message follows the window's current
  // language.
  const Language language = window_.language();
  zorvanel::ShowMessage(window_, WideText(Text::DialogPathTooLong, language), MessageIcon::Error,
                        WideText(Text::ErrorTitle, language));
  return false;
}

}  // namespace zorvanel
