// QtJobWindow: the JobWindow of the Qt window. A job calls it from its worker
// thread; each call runs on the GUI thread while the worker waits, so it is
// complete before the job goes on. Message boxes and the save dialog stay
// open without blocking the GUI thread: the worker waits for them instead.
#pragma once

#include "jobs/job_window.h"

namespace zorvanel::qt {

class MainWindow;

class QtJobWindow final : public JobWindow {
 public:
  explicit QtJobWindow(MainWindow& window) : window_(window) {}

  [[nodiscard]] std::string ReadPathBox() override;
  [[nodiscard]] std::string ReadPasswordBox() override;
  [[nodiscard]] std::string ReadConfirmationBox() override;
  [[nodiscard]] std::optional<std::string> ReadRememberedPasswordBytes() override;
  void SetPathBox(std::string_view text) override;
  void SetCaption(std::string_view caption) override;
  [[nodiscard]] Language ReadLanguage() override;
  [[nodiscard]] FileFormat ReadFormat() override;
  [[nodiscard]] bool AskToGoOn(std::string_view text, std::string_view title, std::string_view goOn,
                               std::string_view stop) override;
  void ShowMessage(std::string_view text, MessageIcon icon, std::string_view title) override;
  [[nodiscard]] bool OpenSaveDialog(FileDialogSettings& settings) override;
  [[nodiscard]] bool OpenFolderDialog(std::string_view title, std::string& folder) override;
  // A progress window of the job's own (see ProgressWindow).
  [[nodiscard]] std::unique_ptr<JobProgress> OpenProgress(Language language) override;

 private:
  MainWindow& window_;
};

}  // namespace zorvanel::qt
