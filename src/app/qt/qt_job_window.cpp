/*
 * Implements the job window by moving each call from the job's worker thread onto the main
 * window's thread. Reads and writes go through OnWindowThread, which blocks the worker on a queued
 * call and returns its value. Boxes and dialogs are opened through the main window's OpenJob calls
 * with a callback that fulfils a promise. The worker then waits on the future, while the GUI
 * thread keeps handling events until the user answers. Called on the GUI thread itself, each of
 * them uses the main window's own blocking variant instead.
 */
#include "qt_job_window.h"

#include <QMetaObject>
#include <QThread>
#include <future>
#include <type_traits>

#include "main_window.h"
#include "path_text.h"
#include "progress_window.h"
#include "qt_job_progress.h"
#include "qt_text.h"

namespace zorvanel::qt {

namespace {

// Runs the call on the window's thread and waits for it; a blocking queued
// call from the window's own thread would deadlock, so there it runs directly.
template <typename Call>
std::invoke_result_t<Call> OnWindowThread(MainWindow& window, Call call) {
  if (QThread::currentThread() == window.thread()) return call();
  if constexpr (std::is_void_v<std::invoke_result_t<Call>>) {
    QMetaObject::invokeMethod(&window, call, Qt::BlockingQueuedConnection);
  } else {
    // The result must be default-constructible. The lambda writes it on the GUI thread, and
    // BlockingQueuedConnection returns only after the lambda has run, so the captured references
    // are still valid.
    std::invoke_result_t<Call> result{};
    QMetaObject::invokeMethod(&window, [&result, &call] { result = call(); }, Qt::BlockingQueuedConnection);
    return result;
  }
}

[[nodiscard]] bool OnWindowThreadNow(const MainWindow& window) { return QThread::currentThread() == window.thread(); }

}  // namespace

std::string QtJobWindow::ReadPathBox() {
  return OnWindowThread(window_, [this] { return PathBytesFromText(window_.PathText()); });
}

std::string QtJobWindow::ReadPasswordBox() {
  return OnWindowThread(window_, [this] { return ToUtf8(window_.PasswordText()); });
}

std::string QtJobWindow::ReadConfirmationBox() {
  return OnWindowThread(window_, [this] { return ToUtf8(window_.ConfirmationText()); });
}

std::optional<std::string> QtJobWindow::ReadRememberedPasswordBytes() {
  return OnWindowThread(window_, [this] { return window_.RememberedPasswordBytes(); });
}

void QtJobWindow::SetPathBox(std::string_view text) {
  // The string_view is captured by value; the call blocks until the lambda has run, so the bytes
  // it points to outlive it.
  OnWindowThread(window_, [this, text] { window_.SetPathText(PathTextFromBytes(text)); });
}

void QtJobWindow::SetCaption(std::string_view caption) {
  OnWindowThread(window_, [this, caption] { window_.SetCaption(FromUtf8(caption)); });
}

Language QtJobWindow::ReadLanguage() {
  return OnWindowThread(window_, [this] { return window_.CurrentLanguage(); });
}

FileFormat QtJobWindow::ReadFormat() {
  return OnWindowThread(window_, [this] { return window_.CurrentFormat(); });
}

bool QtJobWindow::AskToGoOn(std::string_view text, std::string_view title, std::string_view goOn,
                            std::string_view stop) {
  if (OnWindowThreadNow(window_)) return window_.AskQuestion(text, title, goOn, stop);
  std::promise<bool> answer;
  std::future<bool> answered = answer.get_future();
  OnWindowThread(window_,
                 [&] { window_.OpenJobQuestion(text, title, goOn, stop, [&answer](bool goesOn) { answer.set_value(goesOn); }); });
  return answered.get();
}

void QtJobWindow::ShowMessage(std::string_view text, MessageIcon icon, std::string_view title) {
  if (OnWindowThreadNow(window_)) return window_.ShowMessage(text, icon, title);
  std::promise<void> closed;
  std::future<void> boxClosed = closed.get_future();
  OnWindowThread(window_, [&] { window_.OpenJobMessage(text, icon, title, [&closed] { closed.set_value(); }); });
  // wait, not get: a void future carries no value, only the moment the box closed.
  boxClosed.wait();
}

bool QtJobWindow::OpenSaveDialog(FileDialogSettings& settings) {
  if (OnWindowThreadNow(window_)) return window_.RunSaveDialog(settings);
  std::promise<std::optional<std::string>> chosen;
  std::future<std::optional<std::string>> chosenPath = chosen.get_future();
  OnWindowThread(window_, [&] {
    window_.OpenJobSaveDialog(settings, [&chosen](std::optional<std::string> path) { chosen.set_value(std::move(path)); });
  });
  const std::optional<std::string> path = chosenPath.get();
  if (!path) return false;
  // Only fileName is written back; the caller's other settings are left as they were.
  settings.fileName = *path;
  return true;
}

bool QtJobWindow::OpenFolderDialog(std::string_view title, std::string& folder) {
  std::optional<std::string> path;
  if (OnWindowThreadNow(window_)) {
    path = window_.RunFolderDialog(title, folder);
  } else {
    std::promise<std::optional<std::string>> chosen;
    std::future<std::optional<std::string>> chosenFolder = chosen.get_future();
    OnWindowThread(window_, [&] {
      window_.OpenJobFolderDialog(title, folder,
                                  [&chosen](std::optional<std::string> picked) { chosen.set_value(std::move(picked)); });
    });
    path = chosenFolder.get();
  }
  if (!path) return false;
  folder = *path;
  return true;
}

std::unique_ptr<JobProgress> QtJobWindow::OpenProgress(Language language) {
  auto state = std::make_shared<ProgressState>();
  // The window and the job's progress object each hold a share of the state, so either one can
  // outlive the other.
  OnWindowThread(window_, [this, state, language] { new ProgressWindow(state, language, &window_); });  // deletes itself when the job ends
  return std::make_unique<QtJobProgress>(state);
}

}  // namespace zorvanel::qt
