// MainWindow: the program's one window with its control table, the drop
// target, the remembered password, the language menu and the click handlers.
// Its state accessors may be called from any thread: each runs on the
// window's thread and is complete before it returns.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/handed_names.h"
#include "app/on_top_around_messages.h"
#include "app/remembered_password.h"
#include "app/win32/control_ids.h"
#include "app/win32/dpi_scaling.h"
#include "app/win32/queued_files_tooltip.h"
#include "app/win32/window_job_window.h"
#include "jobs/file_dialog.h"
#include "password/password_store.h"
#include "password/user_store.h"
#include "texts/texts.h"

namespace zorvanel {

class DropTarget;

class MainWindow final : private PasswordControls {
 public:
  explicit MainWindow(HINSTANCE instance);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the hidden owner, the window and its controls, runs the created
  // sequence (drop target, remembered password, command line) and shows it.
  [[nodiscard]] bool Create(std::wstring_view commandLine);
  // Esc closes the window and Tab moves the focus; true when msg was handled.
  [[nodiscard]] bool PreTranslate(MSG& msg);

  // The window, for the windows that keep clear of it.
  [[nodiscard]] HWND handle() const { return window_; }
  // Runs call on the window's thread; returns when it has run.
  void RunOnWindowThread(const std::function<void()>& call);

  // Box texts and the caption as UTF-8, as the jobs speak.
  [[nodiscard]] std::string BoxText(ControlId box);
  void SetBoxText(ControlId box, std::string_view text);
  void SetCaption(std::string_view caption);
  [[nodiscard]] bool IsAlwaysOnTop();
  // The window's place on the screen, frame included; the system answers
  // from any thread without the window's.
  [[nodiscard]] RECT Frame() const;
  void SetAlwaysOnTop(bool onTop);
  // Around every message box; the rule is OnTopAroundMessages.
  void BeforeMessageBox();
  void AfterMessageBox();
  // The language the window speaks now; any thread may ask.
  [[nodiscard]] Language language() const { return language_.load(); }
  // The format a job started now writes (the system menu's choice,
  // remembered as "format" beside "language"); any thread may ask.
  [[nodiscard]] FileFormat format() const { return format_.load(); }
  // The bytes of the remembered password while the password box still shows
  // it as restored; nothing once the box holds anything else.
  [[nodiscard]] std::optional<std::string> RememberedPasswordBytes();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  bool OnCreate();
  void OnCommand(ControlId control, WORD notification);
  bool OnSystemCommand(WPARAM command);
  void OnRunCall(LPARAM call);
  void OnDestroy();
  // The window moved to a monitor of another DPI: the system suggests its
  // new place and size, and everything inside is laid out again.
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  void LayOutForDpi();

  void OnBrowse();
  void OnEncrypt();
  void OnDecrypt();
  void OnShowPassword();
  void OnAlwaysOnTop();
  void OnAbout();
  void OnRemember();
  void OnFilesDropped(const std::vector<std::wstring>& names);

  void AddLanguageMenu();
  void AddTooltips();
  void SwitchLanguage(Language language);
  void SwitchFormat();
  // The menu's check and the encrypt button's tooltip, for the format now chosen.
  void ShowFormat();
  void ShowCaptions(Language previous);
  void SetTooltip(ControlId id, Text tip);
  void ShowOwnMessage(Text message, MessageIcon icon, Text title);
  void RunCreatedSequence(std::wstring_view commandLine);
  void TakeCommandLinePath(std::wstring_view commandLine);
  // Names handed in from outside (the command line, a drop) into the path
  // box, or the refusal told in a box; the box then keeps its text.
  void TakeNames(const HandedNames& names);
  [[nodiscard]] HWND Control(ControlId id) const;
  [[nodiscard]] bool IsChecked(ControlId box) const;

  // PasswordControls, used by PasswordStore on the window's thread: the
  // password as the bytes it is stored as, captions in UTF-8.
  [[nodiscard]] std::optional<std::string> ReadStoredPassword() override;
  void ShowStoredPassword(std::string_view stored) override;
  void ShowStoredConfirmation(std::string_view stored) override;
  [[nodiscard]] std::string PasswordBoxText() const;
  [[nodiscard]] std::string RememberButtonCaption() override;
  void SetRememberButtonCaption(std::string_view caption) override;

  HINSTANCE instance_;
  HWND owner_ = nullptr;
  HWND window_ = nullptr;
  HWND tooltips_ = nullptr;
  // The DPI the window is laid out for, and what it made for it.
  UINT dpi_ = kBaseDpi;
  DpiFont font_;
  HICON smallIcon_ = nullptr;
  HICON bigIcon_ = nullptr;
  QueuedFilesTooltip queuedFiles_;
  DropTarget* dropTarget_ = nullptr;
  FileDialogSettings browseDialog_;
  WindowJobWindow jobWindow_;
  std::unique_ptr<UserStore> userStore_;
  std::unique_ptr<UserStore> languageStore_;
  std::atomic<Language> language_;
  std::unique_ptr<UserStore> formatStore_;
  std::atomic<FileFormat> format_;
  PasswordStore passwordStore_;
  OnTopAroundMessages onTopAroundMessages_;
  RememberedPassword remembered_;
};

}  // namespace zorvanel
