/*
 * Lets a test drive a started MainWindow as a user would. WaitUntil runs the GUI event loop until
 * a condition holds or a 20-second deadline passes. The AnswerJob* and Answer*Dialog methods build
 * on it: they poll Shown<> for visible top-level message boxes and file dialogs, read what is
 * shown into a ShownMessage, then press a button or fill in the name field. SetUp must run before
 * StartWindow, because it points user-scope QSettings at the test's configuration folder before
 * the two stores are made. TearDown closes any box or dialog still open, waits for jobs and only
 * then destroys the window.
 */
#include "window_harness.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QSettings>
#include <QTimer>
#include <algorithm>

namespace zorvanel::testing {

namespace {

// Upper bound for WaitUntil, in milliseconds: a condition still false after 20000 ms makes it
// return false instead of hanging the test.
constexpr int kPatienceMilliseconds = 20000;

// Taken before the box is clicked, since clicking closes it; it also records whether the window
// was on top at that moment, which tests compare against the on-top option.
ShownMessage Read(const QMessageBox& box, const qt::MainWindow& window) {
  return {box.text(), box.windowTitle(), box.icon(), window.IsAlwaysOnTop()};
}

}  // namespace

// The condition is checked before each pass, so a condition that already holds returns at once;
// each pass processes pending events for at most 10 ms so that timers, queued signals and job
// results keep arriving.
bool WaitUntil(const std::function<bool()>& condition) {
  QDeadlineTimer deadline(kPatienceMilliseconds);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// The timer starts before action runs, so its timeouts fire inside the event loop of the modal
// that action opens and blocks on; answered keeps a later modal from being answered too, and stays
// false, failing the expectation, if no modal ever appeared.
void AnswerModal(const std::function<void()>& action, const std::function<void(QWidget&)>& answer) {
  QTimer poll;
  bool answered = false;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || answered) return;
    answered = true;
    answer(*modal);
  });
  poll.start(10);
  action();
  EXPECT_TRUE(answered) << "no modal widget was shown";
}

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// Direct entries only, not recursive; sorted so that tests can compare against a fixed vector
// whatever order the directory yields; a folder that cannot be read throws
// std::filesystem::filesystem_error.
std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void WindowTest::SetUp() {
  // Must precede creating the stores, so that user-scope native QSettings made from here on
  // resolve into configuration_.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromStdString(configuration_.path().string()));
  store_ = std::make_unique<qt::SettingsUserStore>(qt::kPasswordValue);
  languageStore_ = std::make_unique<qt::SettingsUserStore>(qt::kLanguageValue);
}

void WindowTest::TearDown() {
  // Nothing to close when the test never called StartWindow.
  if (window_ == nullptr) return;
  // Boxes left open by a failed test would keep their jobs waiting forever.
  for (QMessageBox* box : Shown<QMessageBox>()) box->accept();
  // Rejected, so a waiting job gets a cancel instead of whatever the name field holds.
  for (QFileDialog* dialog : Shown<QFileDialog>()) dialog->reject();
  // Jobs must end before the window goes, because WaitForJobsToEnd reads window_.
  WaitForJobsToEnd();
  window_.reset();
}

void WindowTest::StartWindow(const std::vector<std::string>& arguments) {
  window_ = std::make_unique<qt::MainWindow>(*store_, *languageStore_);
  window_->Start(arguments);
  window_->show();
}

std::optional<ShownMessage> WindowTest::AnswerJobMessage() {
  // nullopt only when no box appears before the deadline; with several open, the first in the
  // top-level list is taken.
  if (!WaitUntil([] { return !Shown<QMessageBox>().empty(); })) return std::nullopt;
  QMessageBox* box = Shown<QMessageBox>().front();
  const ShownMessage message = Read(*box, *window_);
  box->button(QMessageBox::Ok)->click();
  return message;
}

namespace {

// Picks the job's question box out of any other visible boxes by object name; nullptr when there
// is none.
QMessageBox* ShownQuestion() {
  for (QMessageBox* box : Shown<QMessageBox>()) {
    if (box->objectName() == QStringLiteral("questionBox")) return box;
  }
  return nullptr;
}

// Answers a question box that shows, Continue; true when there was one.
bool ContinueQuestion() {
  QMessageBox* box = ShownQuestion();
  if (box == nullptr) return false;
  box->findChild<QPushButton*>(QStringLiteral("goOnButton"))->click();
  return true;
}

// Accepts the dialog with the path typed into its name field, as a user
// would (selectFile() leaves a focused name field alone), or cancels it.
void Answer(QFileDialog& dialog, const std::optional<QString>& chosen) {
  if (!chosen) {
    dialog.reject();
    return;
  }
  // Looked up by object name inside the Qt file dialog; when it is missing the expectation fails
  // and the dialog is accepted with its current selection.
  auto* nameField = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  EXPECT_NE(nameField, nullptr);
  if (nameField != nullptr) nameField->setText(*chosen);
  // Reached through QDialog, where accept is public; being virtual, the call still runs the file
  // dialog's own accept, which can ask about replacing a file.
  static_cast<QDialog&>(dialog).accept();
}

}  // namespace

std::optional<ShownMessage> WindowTest::AnswerJobQuestion(bool goOn) {
  // Looked up again after the wait because the lambda does not keep the pointer; goOn presses
  // goOnButton, otherwise stopButton.
  if (!WaitUntil([] { return ShownQuestion() != nullptr; })) return std::nullopt;
  QMessageBox* box = ShownQuestion();
  const ShownMessage message = Read(*box, *window_);
  box->findChild<QPushButton*>(goOn ? QStringLiteral("goOnButton") : QStringLiteral("stopButton"))->click();
  return message;
}

std::optional<QString> WindowTest::AnswerSaveDialog(const std::optional<QString>& chosen) {
  // Each poll first answers any question box Continue and counts it, so a weak-password question
  // shown before the dialog does not stall the wait.
  const auto shown = [this] {
    if (ContinueQuestion()) ++questionsContinued_;
    return !Shown<QFileDialog>().empty();
  };
  if (!WaitUntil(shown)) return std::nullopt;
  QFileDialog* dialog = Shown<QFileDialog>().front();
  // Read before Answer changes the name field, so this is the dialog's own suggestion; empty when
  // nothing is selected.
  const QStringList suggested = dialog->selectedFiles();
  const QString suggestion = suggested.isEmpty() ? QString() : suggested.front();
  Answer(*dialog, chosen);
  return suggestion;
}

std::optional<QString> WindowTest::AnswerFolderDialog(const std::optional<QString>& chosen) {
  // Only a dialog in Directory mode counts, so a save dialog that is still open is passed over.
  const auto folderDialog = [] {
    for (QFileDialog* dialog : Shown<QFileDialog>()) {
      if (dialog->fileMode() == QFileDialog::Directory) return dialog;
    }
    return static_cast<QFileDialog*>(nullptr);
  };
  if (!WaitUntil([&] {
        if (ContinueQuestion()) ++questionsContinued_;
        return folderDialog() != nullptr;
      })) {
    return std::nullopt;
  }
  QFileDialog* dialog = folderDialog();
  // Read before Answer types a path, so it is the folder the dialog opened in.
  const QString startedIn = dialog->directory().absolutePath();
  Answer(*dialog, chosen);
  return startedIn;
}

void WindowTest::WaitForJobsToEnd() {
  // A failed wait is recorded as a failure but does not stop the test.
  EXPECT_TRUE(WaitUntil([this] { return window_->RunningJobs() == 0; }));
}

QString CaptionOf(QWidget& control) {
  if (auto* button = qobject_cast<QAbstractButton*>(&control)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(&control)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) return edit->text();
  return {};
}

// Asks the control's own style, using an option initialised from the control, so the rectangle
// follows the current style and font; the line edit's frame width is filled in first because its
// contents are measured inside the frame. Any other control falls back to contentsRect.
QRect CaptionArea(QWidget& control) {
  if (auto* box = qobject_cast<QCheckBox*>(&control)) {
    QStyleOptionButton option;
    option.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
  }
  if (auto* button = qobject_cast<QPushButton*>(&control)) {
    QStyleOptionButton option;
    option.initFrom(button);
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  }
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
  }
  return control.contentsRect();
}

}  // namespace zorvanel::testing

void PrintTo(const QString& text, std::ostream* out) {
  *out << '"';
  // Walks UTF-16 units: a valid surrogate pair is one character, printed as UTF-8 with both units
  // consumed, while a lone surrogate has no UTF-8 form and is printed as a hex escape.
  for (qsizetype index = 0; index < text.size(); ++index) {
    const QChar unit = text[index];
    const bool pair = unit.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate();
    if (pair) {
      *out << QStringView(text).sliced(index, 2).toUtf8().toStdString();
      ++index;
    } else if (unit.isSurrogate()) {
      *out << "\\u" << std::hex << static_cast<unsigned>(unit.unicode()) << std::dec;
    } else {
      *out << QString(unit).toUtf8().toStdString();
    }
  }
  *out << '"';
}
