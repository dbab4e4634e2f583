// JobWindow: what a job may do with the window it was started from. Every call
// is complete on the window's thread before it returns, whichever thread the
// job runs on; the job reads a box at the moment it uses it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/file_format.h"
#include "jobs/file_dialog.h"
#include "jobs/job_progress.h"
#include "texts/texts.h"

namespace zorvanel {

enum class MessageIcon { None, Error, Information };

class JobWindow {
 public:
  virtual ~JobWindow() = default;

  // Box contents as typed, UTF-8.
  [[nodiscard]] virtual std::string ReadPathBox() = 0;
  [[nodiscard]] virtual std::string ReadPasswordBox() = 0;
  [[nodiscard]] virtual std::string ReadConfirmationBox() = 0;
  virtual void SetPathBox(std::string_view text) = 0;
  virtual void SetCaption(std::string_view caption) = 0;

  // The language the window speaks now. A job asks once, as it starts, and
  // speaks it to the end even if the user picks another meanwhile.
  [[nodiscard]] virtual Language ReadLanguage() = 0;

  // The format the window's menu chooses for encrypting now (decrypting finds
  // the format in the file). A job asks once, as it starts, and writes it to
  // the end even if the user picks the other meanwhile.
  [[nodiscard]] virtual FileFormat ReadFormat() { return FileFormat::Compatible; }

  // The bytes of a remembered password while the password box still shows it
  // as it was restored: files are keyed with them exactly as stored, even
  // bytes code page 936 cannot read. Nothing otherwise, and from a window
  // that remembers no password.
  [[nodiscard]] virtual std::optional<std::string> ReadRememberedPasswordBytes() { return std::nullopt; }

  // Shows a message box with one OK button and returns once it is closed.
  // Turns always-on-top off around the box when it is on, and afterwards puts
  // it back to what the always-on-top check box shows at that moment.
  virtual void ShowMessage(std::string_view text, MessageIcon icon, std::string_view title) = 0;

  // Shows a question box with the text and title and two buttons, captioned
  // goOn and stop, and returns once it is closed: true for goOn; closing it
  // otherwise counts as stop. The always-on-top rule of ShowMessage holds.
  [[nodiscard]] virtual bool AskToGoOn(std::string_view text, std::string_view title, std::string_view goOn,
                                       std::string_view stop) = 0;

  // Shows the save dialog with these settings (save kind, path must exist,
  // confirm overwrite). True on OK, with settings.fileName the full path chosen;
  // false on cancel, settings unchanged.
  [[nodiscard]] virtual bool OpenSaveDialog(FileDialogSettings& settings) = 0;

  // Shows the system's folder dialog with this title, starting at folder
  // (empty: the system chooses). True on OK, with folder the full path
  // chosen; false on cancel, folder unchanged.
  [[nodiscard]] virtual bool OpenFolderDialog(std::string_view title, std::string& folder) = 0;

  // A progress display of the job's own, with its Cancel, in the language
  // the job speaks; the job holds it to its end. Unlike the calls above it
  // may be called from any thread and its object is used from the job's thread.
  [[nodiscard]] virtual std::unique_ptr<JobProgress> OpenProgress(Language language) {
    (void)language;
    return std::make_unique<NoJobProgress>();
  }
};

}  // namespace zorvanel
