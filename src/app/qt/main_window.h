// MainWindow: the program's one window, its controls at the fixed pixel places
// of the window layout, the always-on-top rule around message boxes, file
// drops, the click handlers, the language it speaks and the format it
// encrypts in (the context menu of the window picks both; each pick is
// remembered). Everything here runs on the GUI thread; jobs
// reach it through QtJobWindow.
#pragma once

#include <QWidget>

class QFileDialog;
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/handed_names.h"
#include "app/on_top_around_messages.h"
#include "app/remembered_password.h"
#include "app/window_layout.h"
#include "jobs/job_window.h"
#include "platform/path_conventions.h"
#include "platform/files.h"
#include "password/password_store.h"
#include "qt_job_window.h"
#include "qt_translations.h"
#include "settings_user_store.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zorvanel::qt {

class MainWindow final : public QWidget, private PasswordControls {
  Q_OBJECT

 public:
  // passwordStore keeps the remembered password, languageStore the language
  // picked; the window starts in that language, else in the environment's.
  MainWindow(UserStore& passwordStore, UserStore& languageStore, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The created sequence: accept drops, restore a remembered password, then
  // take the arguments after the program name as the path box's paths (none
  // when the first is empty; several one per line, as a drop gives them;
  // none but a message when one holds CR or LF), their bytes kept whether
  // UTF-8 or not (see path_text.h).
  void Start(const std::vector<std::string>& arguments);

  [[nodiscard]] QString PathText() const;
  [[nodiscard]] QString PasswordText() const;
  [[nodiscard]] QString ConfirmationText() const;
  // The bytes of the remembered password while the password box still shows
  // it as restored; nothing once the box holds anything else.
  [[nodiscard]] std::optional<std::string> RememberedPasswordBytes() const;
  void SetPathText(const QString& text);
  void SetCaption(const QString& caption);
  // The language the window speaks now.
  [[nodiscard]] Language CurrentLanguage() const { return language_; }
  // The user's pick: spoken at once and remembered for the next start. A job
  // already running keeps the language it started in.
  void PickLanguage(Language language);
  // The format a job started now writes; the user's pick, remembered in the
  // user's settings as "format" beside the language. A job already running
  // keeps the format it started with.
  [[nodiscard]] FileFormat CurrentFormat() const { return format_; }
  void PickFormat(FileFormat format);

  [[nodiscard]] bool IsAlwaysOnTop() const;
  void SetAlwaysOnTop(bool on);

  // A box modal for the window: returns when it is closed.
  void ShowMessage(std::string_view text, MessageIcon icon, std::string_view title);
  // A box for a job: the window stays usable; closed() runs when it is closed.
  void OpenJobMessage(std::string_view text, MessageIcon icon, std::string_view title,
                      std::function<void()> closed);

  // A question modal for the window: true for goOn.
  [[nodiscard]] bool AskQuestion(std::string_view text, std::string_view title, std::string_view goOn,
                                 std::string_view stop);
  // A question for a job: the window stays usable; answered() gets true for goOn.
  void OpenJobQuestion(std::string_view text, std::string_view title, std::string_view goOn, std::string_view stop,
                       std::function<void(bool)> answered);

  // The save dialog modal for the window; true on OK with settings.fileName set.
  [[nodiscard]] bool RunSaveDialog(FileDialogSettings& settings);
  // The save dialog for a job: chosen() gets the path, or nothing on cancel.
  void OpenJobSaveDialog(const FileDialogSettings& settings,
                         std::function<void(std::optional<std::string>)> chosen);
  // The folder dialog modal for the window; the folder chosen, or nothing on cancel.
  [[nodiscard]] std::optional<std::string> RunFolderDialog(std::string_view title, const std::string& folder);
  // The folder dialog for a job: chosen() gets the folder, or nothing on cancel.
  void OpenJobFolderDialog(std::string_view title, const std::string& folder,
                           std::function<void(std::optional<std::string>)> chosen);

  // The files the jobs started from now on use: the system's, unless a test
  // holds them up to watch a long job.
  void UseFilesForJobs(Files& files) { jobFiles_ = &files; }

  // Jobs started and not yet returned.
  [[nodiscard]] int RunningJobs() const { return runningJobs_.load(); }

 signals:
  void closed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // The language menu, wherever no control has a menu of its own.
  void contextMenuEvent(QContextMenuEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  using Job = void (*)(JobWindow&, Files&, Folders&, const PathConventions&);

  [[nodiscard]] QString Words(Text text) const;
  void CreateControls();
  // Every caption, tooltip and Qt's own words in the language now spoken.
  void SpeakLanguage(Language language);
  void Reword(const ControlLayout& control);
  [[nodiscard]] QWidget* NewControl(ControlKind kind, QWidget* parent, std::string_view caption);
  void SetTabOrder(const std::vector<QWidget*>& stops);
  void ConnectHandlers();
  void CentreOnScreen();

  // Names handed in from outside into the path box, or the refusal told in
  // a box that leaves the window usable; the box then keeps its text.
  void TakeNames(const HandedNames& names);
  // The path box's tooltip: the files it holds, in the language now spoken.
  void ListQueuedFiles();

  void Browse();
  void ShowPassword(bool shown);
  // A pick or a password the store could not keep, where it wants that said.
  void TellNotSaved(Text message);
  void About();
  void AboutFormats();
  void StartJob(Job job);
  // Around every message box; the rule is OnTopAroundMessages.
  void BeforeMessageBox();
  void AfterMessageBox();
  // Shows a dialog made for a job, owned by nobody; chosen() gets the path,
  // or nothing on cancel.
  void ShowForJob(QFileDialog* dialog, std::function<void(std::optional<std::string>)> chosen);

  // PasswordControls: the password as the bytes it is stored as (see
  // RememberedPassword), captions in UTF-8.
  [[nodiscard]] std::optional<std::string> ReadStoredPassword() override;
  void ShowStoredPassword(std::string_view stored) override;
  void ShowStoredConfirmation(std::string_view stored) override;
  [[nodiscard]] std::string RememberButtonCaption() override;
  void SetRememberButtonCaption(std::string_view caption) override;

  UserStore& languageStore_;
  Language language_;
  SettingsUserStore formatStore_{kFormatValue};
  FileFormat format_;
  QtTranslations translations_;
  QtJobWindow jobWindow_;
  PasswordStore passwordStore_;
  OnTopAroundMessages onTopAroundMessages_;
  FileDialogSettings browseSettings_;
  std::atomic<int> runningJobs_{0};
  Files* jobFiles_ = &SystemFiles();
  std::string rememberCaption_;
  RememberedPassword remembered_;

  QLineEdit* pathBox_ = nullptr;
  QPushButton* browseButton_ = nullptr;
  QPushButton* encryptButton_ = nullptr;
  QPushButton* decryptButton_ = nullptr;
  QPushButton* onTopBox_ = nullptr;
  QPushButton* aboutButton_ = nullptr;
  QGroupBox* groupBox_ = nullptr;
  QLabel* passwordLabel_ = nullptr;
  QLineEdit* passwordBox_ = nullptr;
  QCheckBox* showPasswordBox_ = nullptr;
  QLabel* confirmLabel_ = nullptr;
  QLineEdit* confirmationBox_ = nullptr;
  QPushButton* rememberButton_ = nullptr;
};

}  // namespace zorvanel::qt
