// WindowHarness: a started MainWindow with its own settings folder, and the
// hands of a user: find the boxes and dialogs the window shows, fill them in
// and close them, letting the GUI thread run meanwhile.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main_window.h"
#include "settings_user_store.h"
#include "support/temp_folder.h"

namespace zorvanel::testing {

struct ShownMessage {
  QString text;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool windowOnTopWhileShown = false;
};

// Lets the GUI thread work until the condition holds; false when it never
// does (a guard against hanging, not a measure of speed).
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition);

// Visible top-level widgets of one kind, oldest first.
template <typename Widget>
[[nodiscard]] std::vector<Widget*> Shown() {
  std::vector<Widget*> found;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* typed = qobject_cast<Widget*>(widget); typed != nullptr && typed->isVisible()) found.push_back(typed);
  }
  return found;
}

// Runs `answer` on the first modal widget to appear while `action` runs; for
// boxes and dialogs that block the GUI thread until they close.
void AnswerModal(const std::function<void()>& action, const std::function<void(QWidget&)>& answer);

[[nodiscard]] QString Utf8(const std::string& text);

// The names of everything in a folder, sorted, as the system's bytes.
[[nodiscard]] std::vector<std::string> NamesIn(const std::filesystem::path& folder);

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates, starts and shows the window with these arguments after the
  // program name.
  void StartWindow(const std::vector<std::string>& arguments = {});

  template <typename Control>
  Control& Find(const char* name) {
    auto* control = window_->findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return *control;
  }
  QLineEdit& PathBox() { return Find<QLineEdit>("pathBox"); }
  QLineEdit& PasswordBox() { return Find<QLineEdit>("passwordBox"); }
  QLineEdit& ConfirmationBox() { return Find<QLineEdit>("confirmationBox"); }
  QPushButton& Button(const char* name) { return Find<QPushButton>(name); }

  // Waits for the next job message box, reads it and presses OK.
  [[nodiscard]] std::optional<ShownMessage> AnswerJobMessage();
  // Waits for a job's question box (a weak password), reads it and presses
  // its first button (goOn) or its second.
  [[nodiscard]] std::optional<ShownMessage> AnswerJobQuestion(bool goOn);
  // Waits for a job's save dialog; chosen path or nothing to cancel. Returns
  // the path the dialog suggested. A weak password's question on the way is
  // answered Continue, as the tests of other things expect, and counted.
  [[nodiscard]] std::optional<QString> AnswerSaveDialog(const std::optional<QString>& chosen);
  // Waits for a job's folder dialog; the folder typed in and OK pressed, or
  // nothing to cancel. Returns the folder the dialog started in. A question
  // on the way is answered as for the save dialog.
  [[nodiscard]] std::optional<QString> AnswerFolderDialog(const std::optional<QString>& chosen);
  void WaitForJobsToEnd();

  int questionsContinued_ = 0;
  TempFolder folder_;
  // The user's configuration folder, apart from the files a test makes.
  TempFolder configuration_;
  std::unique_ptr<qt::SettingsUserStore> store_;
  std::unique_ptr<qt::SettingsUserStore> languageStore_;
  std::unique_ptr<qt::MainWindow> window_;
};

// What the control shows as its caption (a button's, a label's; the path
// box's text); empty for any other control.
[[nodiscard]] QString CaptionOf(QWidget& control);
// Where the control draws its caption, as its style lays it out.
[[nodiscard]] QRect CaptionArea(QWidget& control);

}  // namespace zorvanel::testing

// Failed checks show a QString as its text, a unit that is no character (a
// lone surrogate) as \uXXXX, instead of a dump of its bytes.
void PrintTo(const QString& text, std::ostream* out);
