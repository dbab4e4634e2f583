// TerminalSession: zorvanel-cli run as a job of an interactive shell would be:
// in a process group of its own in the foreground of a pseudo-terminal whose
// session leader stays alive (so Ctrl-Z really stops it, which the kernel
// does not do to an orphaned group). The test types bytes, control keys
// included, reads the screen, sends signals and looks at the terminal's settings.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zorvanel::testing {

class TerminalSession {
 public:
  TerminalSession(const std::vector<std::string>& arguments, const std::filesystem::path& folder);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Reads the screen until text has appeared `times` times in all; false when it never does.
  bool WaitForScreen(std::string_view text, std::size_t times = 1);
  void Type(std::string_view bytes) const;
  void Signal(int signalNumber) const;
  // Waits until the tool is stopped (job control); false when it never is.
  bool WaitUntilStopped() const;
  // The terminal's ECHO setting as the next program (the shell) would find it.
  [[nodiscard]] bool EchoIsOn() const;
  // Reads the rest of the screen and waits for the end: the exit code, or 128
  // plus the number of the signal that ended the tool, as a shell reports it.
  int Finish();

  [[nodiscard]] const std::string& screen() const { return screen_; }

 private:
  bool ReadSome();

  int master_ = -1;
  pid_t leader_ = -1;
  pid_t tool_ = -1;
  std::string screen_;
  bool ended_ = false;
};

}  // namespace zorvanel::testing
