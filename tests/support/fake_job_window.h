// FakeJobWindow: a JobWindow with scripted boxes and save-dialog answers that
// records, in order, every caption, message, path-box write and dialog shown.
// The only fake of the tests: the seam between a job and the screen.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jobs/job_window.h"

namespace zorvanel::testing {

// One call a job made on its progress display.
struct ProgressCall {
  bool working = false;  // Working with status; false for Idle
  JobStatus status;
};

struct ShownMessage {
  std::string text;
  MessageIcon icon;
  std::string title;
};

class FakeJobWindow : public JobWindow {
 public:
  // What the boxes hold; a job may read them any number of times.
  std::string pathBox;
  std::string passwordBox;
  std::string confirmationBox;
  std::string caption = "Zorvanel";
  // The window's language; Chinese unless a test says otherwise.
  Language language = Language::Chinese;
  // The format the window's menu chooses; read by a job as it starts.
  FileFormat format = FileFormat::Compatible;
  int formatReads = 0;

  // Answers of the save dialog, one per showing: a path is typed and OK
  // pressed; nothing means cancel. No answer left also cancels.
  std::deque<std::optional<std::string>> saveDialogAnswers;
  // Answers of the folder dialog, one per showing, as for the save dialog.
  std::deque<std::optional<std::string>> folderDialogAnswers;
  // Runs while the save dialog is open, before the answer is given: the
  // user may edit the boxes meanwhile.
  std::function<void()> whileSaveDialogOpen;
  // Runs as a caption is set (the job is at work on its files then).
  std::function<void(const std::string&)> whenCaptionSet;
  // Runs while a message box is open.
  std::function<void(const ShownMessage&)> whileMessageOpen;

  // Everything the job did to the window, in order, one line each:
  // "caption:<text>", "message:<title>:<text>", "path:<text>", "dialog:<fileName>",
  // "folderDialog:<starting folder>".
  std::vector<std::string> events;
  std::vector<std::string> captions;
  std::vector<ShownMessage> messages;
  std::vector<FileDialogSettings> dialogsShown;
  std::vector<std::string> folderDialogTitles;

  // Question boxes (AskToGoOn), kept apart from `events` so that the tests
  // of strong passwords and of weak ones read alike; eventsBefore says where
  // among the events each came. Answers one per box, true for the first
  // button; none left answers true, as a user who reads on would.
  struct Question {
    std::string text;
    std::string title;
    std::string goOn;
    std::string stop;
    std::size_t eventsBefore = 0;
  };
  std::vector<Question> questions;
  std::deque<bool> questionAnswers;
  int passwordReads = 0;

  // The progress displays: Cancel is pressed on the first status for which
  // this says so (and stays pressed).
  std::function<bool(const JobStatus&)> cancelWhen;
  // Every call on a display, in order, and how many were opened and closed.
  std::vector<ProgressCall> progressCalls;
  int progressOpened = 0;
  int progressClosed = 0;
  std::vector<Language> progressLanguages;  // of each display opened, in order
  // Of each display opened, in order: how many messages had been shown when
  // the job said it failed (nothing: it never did) and when it was closed.
  struct DisplayLife {
    std::optional<std::size_t> failedAfterMessages;
    std::optional<std::size_t> closedAfterMessages;
  };
  std::vector<DisplayLife> displays;

  std::string ReadPathBox() override { return pathBox; }
  std::string ReadPasswordBox() override;
  std::string ReadConfirmationBox() override { return confirmationBox; }
  void SetPathBox(std::string_view text) override;
  void SetCaption(std::string_view text) override;
  Language ReadLanguage() override { return language; }
  FileFormat ReadFormat() override {
    ++formatReads;
    return format;
  }
  bool AskToGoOn(std::string_view text, std::string_view title, std::string_view goOn, std::string_view stop) override;
  void ShowMessage(std::string_view text, MessageIcon icon, std::string_view title) override;
  bool OpenSaveDialog(FileDialogSettings& settings) override;
  bool OpenFolderDialog(std::string_view title, std::string& folder) override;
  std::unique_ptr<JobProgress> OpenProgress(Language language) override;

  // The Working calls' statuses alone.
  [[nodiscard]] std::vector<JobStatus> StatusesShown() const;
};

}  // namespace zorvanel::testing
