/*
 * Implements the recording side of FakeJobWindow: each call a job makes is appended to the
 * window's public lists and, where the header says so, to the one ordered events log. The call is
 * then answered from the front of the matching scripted deque. Progress displays are FakeProgress
 * objects that write back into the window that opened them, so the window must outlive every
 * display it hands out.
 */
#include "support/fake_job_window.h"

namespace zorvanel::testing {
namespace {

class FakeProgress final : public JobProgress {
 public:
  // index_ is taken before emplace_back, so it is the position of this display's own DisplayLife
  // entry, and the first display opened gets 0.
  explicit FakeProgress(FakeJobWindow& window) : window_(window), index_(window.displays.size()) {
    ++window_.progressOpened;
    window_.displays.emplace_back();
  }
  ~FakeProgress() override {
    ++window_.progressClosed;
    // This is recorded on destruction, so the count is of the messages shown before the job
    // dropped its display.
    window_.displays[index_].closedAfterMessages = window_.messages.size();
  }

  void Working(const JobStatus& status) override {
    window_.progressCalls.push_back({true, status});
    // Once cancelWhen has said yes it is not asked again, and Cancel stays pressed for this
    // display; a new display starts uncancelled.
    if (!cancelled_ && window_.cancelWhen) cancelled_ = window_.cancelWhen(status);
  }
  void Idle() override { window_.progressCalls.push_back({false, {}}); }
  // A second Failed overwrites the count from the first.
  void Failed() override { window_.displays[index_].failedAfterMessages = window_.messages.size(); }
  bool CancelRequested() override { return cancelled_; }

 private:
  FakeJobWindow& window_;
  std::size_t index_;
  bool cancelled_ = false;
};

}  // namespace

std::unique_ptr<JobProgress> FakeJobWindow::OpenProgress(Language spoken) {
  progressLanguages.push_back(spoken);
  return std::make_unique<FakeProgress>(*this);
}

std::vector<JobStatus> FakeJobWindow::StatusesShown() const {
  std::vector<JobStatus> statuses;
  for (const ProgressCall& call : progressCalls) {
    if (call.working) statuses.push_back(call.status);
  }
  return statuses;
}

std::string FakeJobWindow::ReadPasswordBox() {
  ++passwordReads;
  return passwordBox;
}

void FakeJobWindow::SetPathBox(std::string_view text) {
  pathBox = text;
  events.push_back("path:" + pathBox);
}

void FakeJobWindow::SetCaption(std::string_view text) {
  caption = text;
  captions.push_back(caption);
  events.push_back("caption:" + caption);
  if (whenCaptionSet) whenCaptionSet(caption);
}

void FakeJobWindow::ShowMessage(std::string_view text, MessageIcon icon, std::string_view title) {
  messages.push_back({std::string(text), icon, std::string(title)});
  events.push_back("message:" + std::string(title) + ":" + std::string(text));
  if (whileMessageOpen) whileMessageOpen(messages.back());
}

bool FakeJobWindow::AskToGoOn(std::string_view text, std::string_view title, std::string_view goOn,
                              std::string_view stop) {
  // eventsBefore is events.size() at this moment, so a question asked after two events records 2;
  // the question itself adds no event.
  questions.push_back({std::string(text), std::string(title), std::string(goOn), std::string(stop), events.size()});
  if (questionAnswers.empty()) return true;
  const bool answer = questionAnswers.front();
  questionAnswers.pop_front();
  return answer;
}

bool FakeJobWindow::OpenSaveDialog(FileDialogSettings& settings) {
  dialogsShown.push_back(settings);
  events.push_back("dialog:" + settings.fileName);
  // The hook runs after the settings and the event are recorded but before an answer is taken, so
  // edits it makes to the boxes are seen by the job when the dialog returns.
  if (whileSaveDialogOpen) whileSaveDialogOpen();
  if (saveDialogAnswers.empty()) return false;
  const std::optional<std::string> answer = saveDialogAnswers.front();
  saveDialogAnswers.pop_front();
  if (!answer) return false;
  settings.fileName = *answer;
  return true;
}

bool FakeJobWindow::OpenFolderDialog(std::string_view title, std::string& folder) {
  folderDialogTitles.emplace_back(title);
  events.push_back("folderDialog:" + folder);
  if (folderDialogAnswers.empty()) return false;
  const std::optional<std::string> answer = folderDialogAnswers.front();
  folderDialogAnswers.pop_front();
  if (!answer) return false;
  folder = *answer;
  return true;
}

}  // namespace zorvanel::testing
