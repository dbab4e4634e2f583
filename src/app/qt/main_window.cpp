/*
 * Builds and drives the program's one window. The constructor creates every control from the
 * window layout and names each by its kind, so Reword can find it again. It then speaks the
 * starting language and wires the handlers. Start restores the remembered password and fills the
 * path box. Boxes and file dialogs come in two kinds: modal ones that return when closed, and
 * non-modal ones for jobs that report through a callback. All of them lower always-on-top while
 * open. Jobs run on worker threads and are counted in runningJobs_.
 */
#include "main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <memory>

#include "app/command_line.h"
#include "app/queued_files.h"
#include "app/remember_captions.h"
#include "app/window_format.h"
#include "app/window_language.h"
#include "app/window_layout.h"
#include "dropped_files.h"
#include "engine/stored_password.h"
#include "jobs/files_job.h"
#include "message_box.h"
#include "path_text.h"
#include "platform/files.h"
#include "qt_file_dialog.h"
#include "qt_layout.h"
#include "qt_text.h"
#include "texts/language.h"
#include "texts/texts.h"
#include "worker_thread.h"

namespace zorvanel::qt {

namespace {

// CustomizeWindowHint limits the decorations to the hints listed, so there is no maximise button.
// The window starts on top, which matches the checked on-top button.
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;

// Dropped files are taken by the window, so the boxes must not take text drops.
QLineEdit* NewEditBox(QWidget* parent, const QString& text) {
  auto* box = new QLineEdit(text, parent);
  box->setAcceptDrops(false);
  return box;
}

QLineEdit* NewPasswordBox(QWidget* parent) {
  QLineEdit* box = NewEditBox(parent, QString());
  box->setEchoMode(QLineEdit::Password);
  // Masked characters show as "*", as on the other desktop.
  box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
  return box;
}

// 置顶 is a button that stays pressed; the window starts on top.
QPushButton* NewOnTopBox(QWidget* parent, const QString& caption) {
  auto* box = new QPushButton(caption, parent);
  box->setCheckable(true);
  box->setChecked(true);
  return box;
}

// Where the browse dialog opens: the folder of the file named in the path
// box when that is an absolute path in an existing folder, otherwise the
// user's home folder (never the program's own folder, which start-up made current).
QString BrowseFolder(const QString& pathText) {
  const QFileInfo source(pathText);
  // An empty or relative text falls back to home, because QFileInfo would resolve a relative one
  // against the current folder.
  if (!pathText.isEmpty() && source.isAbsolute() && source.absoluteDir().exists()) return source.absolutePath();
  return QDir::homePath();
}

}  // namespace

// Members are initialised in the header's declaration order, not this list's. format_ reads
// formatStore_ and passwordStore_ reads language_, and both are declared earlier; moving them
// below would read them unconstructed.
MainWindow::MainWindow(UserStore& passwordStore, UserStore& languageStore, QWidget* parent)
    : QWidget(parent, kWindowFlags),
      languageStore_(languageStore),
      language_(StartingLanguage(languageStore, LanguageOfEnvironment())),
      format_(RememberedFormat(formatStore_)),
      jobWindow_(*this),
      passwordStore_(passwordStore, *this, RememberCaptionsIn(language_)) {
  setWindowTitle(Words(Text::ProductCaption));
  resize(ToQSize(kClientSize));
  // CreateControls must run first: SpeakLanguage reads pathBox_ and finds controls by object name,
  // and ConnectHandlers connects to the pointers it sets.
  CreateControls();
  SpeakLanguage(language_);
  ConnectHandlers();
  CentreOnScreen();
}

QString MainWindow::Words(Text text) const { return FromUtf8(TextOf(text, language_)); }

void MainWindow::PickLanguage(Language language) {
  // The new language is spoken even when saving it fails; only the message tells of the failure.
  SpeakLanguage(language);
  if (RememberLanguage(languageStore_, language) == KeptChoice::NotSaved) TellNotSaved(Text::LanguageNotSaved);
}

void MainWindow::PickFormat(FileFormat format) {
  // format_ changes before Reword so that the encrypt button's tooltip describes the new format.
  // No other control depends on the format.
  format_ = format;
  Reword(LayoutOf(ControlKind::EncryptButton));
  if (RememberFormat(formatStore_, format) == KeptChoice::NotSaved) TellNotSaved(Text::FormatNotSaved);
}

// The settings keep a refused write silent: only a store that asks for it
// has the user told.
void MainWindow::TellNotSaved(Text message) {
  ShowMessage(TextOf(message, language_), MessageIcon::Error, TextOf(Text::ErrorTitle, language_));
}

void MainWindow::SpeakLanguage(Language language) {
  // The hint is read in the old language before language_ changes. The box is re-set only when it
  // still holds that untouched hint, never when it holds a typed or handed path.
  const QString initialPathText = Words(Text::PathBoxInitial);
  language_ = language;
  translations_.Apply(language);
  for (const ControlLayout& control : WindowLayout()) Reword(control);
  // The path box's first words are a hint, not a path: they follow too.
  if (pathBox_->text() == initialPathText) pathBox_->setText(Words(Text::PathBoxInitial));
  ListQueuedFiles();
  // The browse dialog's all-files filter follows the language as well.
  browseSettings_.filter = std::string(TextOf(Text::AllFilesFilter, language_));
  passwordStore_.SetCaptions(RememberCaptionsIn(language_));
}

// The caption and tooltip of one control; the remember button's come with
// its state (SetRememberButtonCaption), the path box keeps what it holds.
void MainWindow::Reword(const ControlLayout& control) {
  if (control.kind == ControlKind::RememberButton || control.kind == ControlKind::PathBox) return;
  // Controls are found by the object name CreateControls gave them; a kind with no widget is
  // skipped.
  auto* widget = findChild<QWidget*>(QString::fromLatin1(ObjectNameOf(control.kind)));
  if (widget == nullptr) return;
  if (control.kind == ControlKind::EncryptButton) {
    // The encrypt tooltip depends on the current format, so it is chosen here and not by
    // TooltipOf.
    widget->setToolTip(Words(EncryptTooltipFor(format_)));
  } else if (const std::optional<Text> tooltip = TooltipOf(control.kind)) {
    widget->setToolTip(Words(*tooltip));
  }
  if (!control.caption) return;
  // Only buttons (the check box included) and labels take a new caption here; any other widget
  // gets just its tooltip.
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(Words(*control.caption));
  if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(Words(*control.caption));
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
  // The menu is built anew on each request, so its check marks show the current language and
  // format.
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("languageMenu"));
  for (const Language language : kEveryLanguage) {
    QAction* choice = menu.addAction(FromUtf8(TextOf(Text::LanguageName, language)));
    choice->setCheckable(true);
    choice->setChecked(language == language_);
    // language is captured by value, so each action picks its own language.
    connect(choice, &QAction::triggered, this, [this, language] { PickLanguage(language); });
  }
  menu.addSeparator();
  QAction* strong = menu.addAction(Words(Text::StrongFormatMenu));
  strong->setObjectName(QStringLiteral("strongFormatAction"));
  strong->setCheckable(true);
  strong->setChecked(format_ == FileFormat::Strong);
  connect(strong, &QAction::triggered, this,
          [this](bool checked) { PickFormat(checked ? FileFormat::Strong : FileFormat::Compatible); });
  QAction* aboutFormats = menu.addAction(Words(Text::AboutFormatsMenu));
  aboutFormats->setObjectName(QStringLiteral("aboutFormatsAction"));
  connect(aboutFormats, &QAction::triggered, this, &MainWindow::AboutFormats);
  // exec blocks until the menu closes; the menu and its actions are destroyed on return.
  menu.exec(event->globalPos());
}

MainWindow::~MainWindow() = default;

// Every control of the window layout, placed in its parent: the group box
// for the controls it holds, the window for the others.
void MainWindow::CreateControls() {
  std::vector<QWidget*> tabStops;
  for (const ControlLayout& control : WindowLayout()) {
    // WindowLayout must list the group frame before the controls inside it. Until then groupBox_
    // is null and such a control would get no parent.
    QWidget* parent = control.inGroupFrame ? static_cast<QWidget*>(groupBox_) : this;
    QWidget* widget =
        NewControl(control.kind, parent, control.caption ? TextOf(*control.caption, language_) : std::string_view());
    widget->setObjectName(QString::fromLatin1(ObjectNameOf(control.kind)));
    widget->setGeometry(ToQRect(PlaceInParent(control)));
    if (auto* button = qobject_cast<QPushButton*>(widget)) button->setAutoDefault(false);
    // Only controls marked takesFocus get keyboard focus and a tab stop, in the layout's order.
    if (!control.takesFocus) continue;
    widget->setFocusPolicy(Qt::StrongFocus);
    tabStops.push_back(widget);
  }
  SetTabOrder(tabStops);
}

// The widget of one control, kept where the handlers reach it.
QWidget* MainWindow::NewControl(ControlKind kind, QWidget* parent, std::string_view caption) {
  const QString text = FromUtf8(caption);
  switch (kind) {
    // Each case stores the widget in its member before returning it, so the handlers and the
    // password store can reach it.
    case ControlKind::PathBox: return pathBox_ = NewEditBox(parent, text);
    case ControlKind::BrowseButton: return browseButton_ = new QPushButton(text, parent);
    case ControlKind::EncryptButton: return encryptButton_ = new QPushButton(text, parent);
    case ControlKind::DecryptButton: return decryptButton_ = new QPushButton(text, parent);
    case ControlKind::AlwaysOnTopBox: return onTopBox_ = NewOnTopBox(parent, text);
    case ControlKind::AboutButton: return aboutButton_ = new QPushButton(text, parent);
    case ControlKind::GroupFrame: return groupBox_ = new QGroupBox(text, parent);
    case ControlKind::PasswordLabel: return passwordLabel_ = new QLabel(text, parent);
    case ControlKind::PasswordBox: return passwordBox_ = NewPasswordBox(parent);
    case ControlKind::ShowPasswordBox: return showPasswordBox_ = new QCheckBox(text, parent);
    case ControlKind::ConfirmLabel: return confirmLabel_ = new QLabel(text, parent);
    case ControlKind::ConfirmationBox: return confirmationBox_ = NewPasswordBox(parent);
    case ControlKind::RememberButton:
      rememberButton_ = new QPushButton(parent);
      // rememberButton_ must be assigned first: SetRememberButtonCaption sets its text and tooltip
      // and keeps the caption in rememberCaption_.
      SetRememberButtonCaption(caption);
      return rememberButton_;
  }
  return nullptr;  // not reached: every kind has its case above
}

void MainWindow::SetTabOrder(const std::vector<QWidget*>& stops) {
  // Chains each stop to the next, so stops A, B, C give A to B and B to C. Writing index + 1 <
  // size avoids the underflow that size - 1 would give on an empty list, which sets nothing, as
  // does a single stop.
  for (std::size_t index = 0; index + 1 < stops.size(); ++index) setTabOrder(stops[index], stops[index + 1]);
}

void MainWindow::ConnectHandlers() {
  // Several paths are hard to read in one line: the tooltip lists them.
  connect(pathBox_, &QLineEdit::textChanged, this, &MainWindow::ListQueuedFiles);
  connect(browseButton_, &QPushButton::clicked, this, &MainWindow::Browse);
  connect(encryptButton_, &QPushButton::clicked, this, [this] { StartJob(&EncryptFilesJob); });
  connect(decryptButton_, &QPushButton::clicked, this, [this] { StartJob(&DecryptFilesJob); });
  // clicked(bool) passes the button's new checked state as the new on-top state.
  connect(onTopBox_, &QPushButton::clicked, this, &MainWindow::SetAlwaysOnTop);
  connect(aboutButton_, &QPushButton::clicked, this, &MainWindow::About);
  connect(showPasswordBox_, &QCheckBox::clicked, this, &MainWindow::ShowPassword);
  connect(rememberButton_, &QPushButton::clicked, this, [this] {
    // click() reports what the press did; only the two failure results show a message.
    switch (passwordStore_.click()) {
      case PressResult::Remembered:
      case PressResult::Forgotten: return;
      case PressResult::NotSaved: TellNotSaved(Text::RememberNotSaved); return;
      case PressResult::NotHeld: TellNotSaved(Text::RememberNotHeld); return;
    }
  });
}

void MainWindow::CentreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, the window stays wherever the system places it.
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  // Centres the outer size, not the client size set earlier. A 1920×1080 screen at 0,0 with an
  // outer size of 400×200 gives 760,440.
  move(area.x() + (area.width() - kOuterSize.width) / 2, area.y() + (area.height() - kOuterSize.height) / 2);
}

void MainWindow::Start(const std::vector<std::string>& arguments) {
  // Drops are accepted only from Start on, not while the window is being built.
  setAcceptDrops(true);
  passwordStore_.restore();
  TakeNames(PathBoxFromArguments(arguments, NativeConventions(), language_));
}

void MainWindow::TakeNames(const HandedNames& names) {
  // The path text and the refusal are independent: either, both or neither may be present.
  if (names.pathBox) SetPathText(PathTextFromBytes(*names.pathBox));
  if (!names.refusal) return;
  // The job-style box leaves the window usable, and nothing runs when it closes.
  OpenJobMessage(*names.refusal, MessageIcon::Error, TextOf(Text::ErrorTitle, language_), [] {});
}

void MainWindow::ListQueuedFiles() {
  // Runs on every text change and on every language change, so the tooltip stays in step with
  // both.
  pathBox_->setToolTip(FromUtf8(QueuedFilesTip(ToUtf8(pathBox_->text()), language_)));
}

QString MainWindow::PathText() const { return pathBox_->text(); }
QString MainWindow::PasswordText() const { return passwordBox_->text(); }
QString MainWindow::ConfirmationText() const { return confirmationBox_->text(); }
void MainWindow::SetPathText(const QString& text) { pathBox_->setText(text); }
void MainWindow::SetCaption(const QString& caption) { setWindowTitle(caption); }

// Reads the widget's own flags, which SetAlwaysOnTop keeps in step through overrideWindowFlags.
bool MainWindow::IsAlwaysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// Changing the flag through the native window keeps the window shown where it
// is; setting the widget's flags would hide and re-create it.
void MainWindow::SetAlwaysOnTop(bool on) {
  // When the state is already as asked, nothing is done and the native window is left alone.
  if (IsAlwaysOnTop() == on) return;
  Qt::WindowFlags flags = windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  // overrideWindowFlags only records the flags on the widget; the native window, when one exists,
  // gets them separately.
  overrideWindowFlags(flags);
  if (QWindow* native = windowHandle()) native->setFlags(flags);
}

void MainWindow::BeforeMessageBox() {
  onTopAroundMessages_.Opening();
  // The window leaves the top before every box so that the box cannot end up behind it.
  SetAlwaysOnTop(false);
}

void MainWindow::AfterMessageBox() {
  // Closed is given the on-top button's state and returns the state to set, or nothing to leave
  // the window as it is.
  if (const std::optional<bool> onTop = onTopAroundMessages_.Closed(onTopBox_->isChecked())) SetAlwaysOnTop(*onTop);
}

void MainWindow::ShowMessage(std::string_view text, MessageIcon icon, std::string_view title) {
  BeforeMessageBox();
  const std::unique_ptr<QMessageBox> box = NewMessageBox(text, icon, title);
  // exec blocks until the box closes; the unique_ptr frees it afterwards.
  box->exec();
  AfterMessageBox();
}

void MainWindow::OpenJobMessage(std::string_view text, MessageIcon icon, std::string_view title,
                                std::function<void()> closed) {
  BeforeMessageBox();
  // Released from the unique_ptr because WA_DeleteOnClose deletes the box itself once it closes,
  // after finished has been delivered.
  QMessageBox* box = NewMessageBox(text, icon, title).release();
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  // closed is moved into the lambda. The connection ends when either the box or this window is
  // destroyed, so closed never runs on a deleted window.
  connect(box, &QDialog::finished, this, [this, closed = std::move(closed)] {
    AfterMessageBox();
    closed();
  });
  box->show();
}

bool MainWindow::AskQuestion(std::string_view text, std::string_view title, std::string_view goOn,
                             std::string_view stop) {
  BeforeMessageBox();
  const std::unique_ptr<QMessageBox> box = NewQuestionBox(text, title, goOn, stop);
  box->exec();
  // The answer is yes only when the clicked button is the one named goOnButton; any other button,
  // or none, counts as stop.
  const bool goesOn = box->clickedButton() == box->findChild<QPushButton*>(QStringLiteral("goOnButton"));
  AfterMessageBox();
  return goesOn;
}

void MainWindow::OpenJobQuestion(std::string_view text, std::string_view title, std::string_view goOn,
                                 std::string_view stop, std::function<void(bool)> answered) {
  BeforeMessageBox();
  QMessageBox* box = NewQuestionBox(text, title, goOn, stop).release();
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  connect(box, &QDialog::finished, this, [this, box, answered = std::move(answered)] {
    // The box is still alive inside finished; WA_DeleteOnClose deletes it afterwards.
    const bool goesOn = box->clickedButton() == box->findChild<QPushButton*>(QStringLiteral("goOnButton"));
    AfterMessageBox();
    answered(goesOn);
  });
  box->show();
}

bool MainWindow::RunSaveDialog(FileDialogSettings& settings) {
  const std::unique_ptr<QFileDialog> dialog(NewFileDialog(settings, DialogKind::Save, this));
  // ChosenPath turns the dialog's result into a path, or nothing on cancel, which leaves settings
  // unchanged.
  const std::optional<std::string> path = ChosenPath(*dialog, dialog->exec());
  if (!path) return false;
  // Only fileName is written back into the caller's settings.
  settings.fileName = *path;
  return true;
}

// No owner: the dialog blocks only the job that waits for it. It keeps above
// the window while the window is on top.
void MainWindow::ShowForJob(QFileDialog* dialog, std::function<void(std::optional<std::string>)> chosen) {
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::NonModal);
  // The window's on-top state is copied once; a later change to the window does not reach a dialog
  // already open.
  dialog->setWindowFlag(Qt::WindowStaysOnTopHint, IsAlwaysOnTop());
  connect(dialog, &QDialog::finished, this,
          [dialog, chosen = std::move(chosen)](int result) { chosen(ChosenPath(*dialog, result)); });
  dialog->show();
}

void MainWindow::OpenJobSaveDialog(const FileDialogSettings& settings,
                                   std::function<void(std::optional<std::string>)> chosen) {
  // A null parent gives the dialog no owner, so it blocks nothing but the job's callback.
  ShowForJob(NewFileDialog(settings, DialogKind::Save, nullptr), std::move(chosen));
}

std::optional<std::string> MainWindow::RunFolderDialog(std::string_view title, const std::string& folder) {
  const std::unique_ptr<QFileDialog> dialog(NewFolderDialog(title, folder, this));
  return ChosenPath(*dialog, dialog->exec());
}

void MainWindow::OpenJobFolderDialog(std::string_view title, const std::string& folder,
                                     std::function<void(std::optional<std::string>)> chosen) {
  ShowForJob(NewFolderDialog(title, folder, nullptr), std::move(chosen));
}

void MainWindow::Browse() {
  // The start folder is worked out again from the path box on every browse, while the last file
  // name chosen stays in browseSettings_.
  browseSettings_.initialFolder = ToUtf8(BrowseFolder(PathText()));
  const std::unique_ptr<QFileDialog> dialog(NewFileDialog(browseSettings_, DialogKind::Open, this));
  const std::optional<std::string> path = ChosenPath(*dialog, dialog->exec());
  if (!path) return;
  browseSettings_.fileName = *path;
  // A browsed path goes through the same TakeHandedNames as a drop, so it is checked and formatted
  // like any handed name.
  TakeNames(TakeHandedNames({*path}, NativeConventions(), language_));
}

void MainWindow::ShowPassword(bool shown) {
  // The password box and the confirmation box always change together.
  const QLineEdit::EchoMode mode = shown ? QLineEdit::Normal : QLineEdit::Password;
  passwordBox_->setEchoMode(mode);
  confirmationBox_->setEchoMode(mode);
}

void MainWindow::About() {
  ShowMessage(TextOf(Text::AboutText, language_), MessageIcon::None, TextOf(Text::AboutTitle, language_));
}

void MainWindow::AboutFormats() {
  ShowMessage(TextOf(Text::AboutFormatsText, language_), MessageIcon::Information,
              TextOf(Text::AboutFormatsTitle, language_));
}

void MainWindow::StartJob(Job job) {
  // Counted before the thread starts so that RunningJobs never misses a job that has begun. The
  // count is undone when the thread cannot start, and the worker decrements it on its own thread,
  // hence the atomic.
  ++runningJobs_;
  // files copies the pointer jobFiles_ holds now, so a later UseFilesForJobs does not change a job
  // already running.
  const bool started = StartWorkerThread([this, job, files = jobFiles_] {
    job(jobWindow_, *files, SystemFolders(), NativeConventions());
    --runningJobs_;
  });
  if (!started) --runningJobs_;
}

// Esc alone closes the window whatever has the focus: no control takes Esc,
// so it reaches the window.
void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Only plain Esc closes the window; Esc with any modifier goes on to the base class.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // Emitted after the base handler on every close event that reaches here.
  emit closed();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Both drag enter and drag move apply the same check, so text or links are shown as refused all
  // the way across the window.
  if (event->mimeData() != nullptr && IsLocalFileList(*event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData() != nullptr && IsLocalFileList(*event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void MainWindow::dropEvent(QDropEvent* event) {
  // Anything other than a non-empty list of local files is ignored.
  if (event->mimeData() == nullptr || !IsLocalFileList(*event->mimeData())) return event->ignore();
  event->acceptProposedAction();
  // DroppedNames keeps the URLs' raw bytes, and TakeHandedNames decides what reaches the path box
  // or whether a refusal is shown.
  TakeNames(TakeHandedNames(DroppedNames(*event->mimeData()), NativeConventions(), language_));
}

std::optional<std::string> MainWindow::RememberedPasswordBytes() const {
  return remembered_.BytesWhileShown(ToUtf8(passwordBox_->text()));
}

std::optional<std::string> MainWindow::ReadStoredPassword() {
  return remembered_.StoredForm(ToUtf8(passwordBox_->text()));
}

void MainWindow::ShowStoredPassword(std::string_view stored) {
  // remembered_ is given the stored form and returns the text to show. RememberedPasswordBytes
  // later compares the box's text against it.
  passwordBox_->setText(FromUtf8(remembered_.Restore(stored)));
}

void MainWindow::ShowStoredConfirmation(std::string_view stored) {
  // The confirmation box is filled without going through remembered_, so only the password box's
  // text is tracked.
  confirmationBox_->setText(FromUtf8(ShownStoredPassword(stored)));
}
// The caption is kept as set, not read back from the button, where a desktop
// theme may have added a keyboard accelerator to it.
std::string MainWindow::RememberButtonCaption() { return rememberCaption_; }

void MainWindow::SetRememberButtonCaption(std::string_view caption) {
  rememberCaption_ = std::string(caption);
  rememberButton_->setText(FromUtf8(caption));
  // The tooltip is chosen from the caption, so it always matches the button's current state.
  rememberButton_->setToolTip(Words(RememberTooltipFor(caption, language_)));
}

}  // namespace zorvanel::qt
