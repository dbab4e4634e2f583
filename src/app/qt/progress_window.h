// ProgressWindow: the window of one running job, a top-level window with a
// taskbar button of its own: which job and file (n of N), a bar with the
// percent, the speed and the time left, and Cancel (Esc and the close box
// too). When it shows, hides, says that the job failed (until the job's box
// is closed) and closes is ProgressPolicy's; where it stands among the
// windows of jobs side by side, ProgressPlacement's; it only draws.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/progress_view.h"
#include "qt_job_progress.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zorvanel::qt {

class ProgressWindow final : public QWidget {
  Q_OBJECT

 public:
  // language: the job's; anchor: the main window, which the progress windows
  // keep clear of.
  ProgressWindow(std::shared_ptr<ProgressState> state, Language language, QWidget* anchor);
  ~ProgressWindow() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Look();
  void Show();
  void Hide();
  void ShowFailure();
  void End();
  void Cancel();
  void PlaceInFreeSlot();
  [[nodiscard]] QString Words(Text text) const;

  std::shared_ptr<ProgressState> state_;
  Language language_;
  QPointer<QWidget> anchor_;
  ProgressView view_;
  int slot_ = -1;  // its place among the progress windows shown, from the main window down
  bool everShown_ = false;
  bool failureShown_ = false;
  QLabel* stageLabel_ = nullptr;
  QLabel* fileLabel_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QLabel* detailLabel_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QTimer* timer_ = nullptr;
};

}  // namespace zorvanel::qt
