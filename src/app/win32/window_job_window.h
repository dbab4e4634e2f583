// WindowJobWindow: the JobWindow a job gets on Windows. Box reads and writes
// and the caption go to MainWindow, which runs each on the window's thread;
// message boxes and the save and folder dialogs are shown from the job's own
// thread, so the window stays usable meanwhile: boxes with no owner, dialogs
// owned by a DialogOwner of their own, which keeps them above the window.
// Texts travel as UTF-8, as the jobs speak, and become UTF-16 at the window.
#pragma once

#include "jobs/job_window.h"

namespace zorvanel {

class MainWindow;

class WindowJobWindow final : public JobWindow {
 public:
  explicit WindowJobWindow(MainWindow& window) : window_(window) {}

  [[nodiscard]] std::string ReadPathBox() override;
  [[nodiscard]] std::string ReadPasswordBox() override;
  [[nodiscard]] std::string ReadConfirmationBox() override;
  void SetPathBox(std::string_view text) override;
  void SetCaption(std::string_view caption) override;
  [[nodiscard]] Language ReadLanguage() override;
  [[nodiscard]] FileFormat ReadFormat() override;
  [[nodiscard]] bool AskToGoOn(std::string_view text, std::string_view title, std::string_view goOn,
                               std::string_view stop) override;
  [[nodiscard]] std::optional<std::string> ReadRememberedPasswordBytes() override;
  void ShowMessage(std::string_view text, MessageIcon icon, std::string_view title) override;
  [[nodiscard]] bool OpenSaveDialog(FileDialogSettings& settings) override;
  [[nodiscard]] bool OpenFolderDialog(std::string_view title, std::string& folder) override;
  // A ProgressWindow on the main window's thread.
  [[nodiscard]] std::unique_ptr<JobProgress> OpenProgress(Language language) override;

 private:
  // The system's dialogs stop at MAX_PATH: the user hears why none opens,
  // and the job ends as if the dialog had been cancelled.
  bool RefuseLongPath();

  MainWindow& window_;
};

}  // namespace zorvanel
