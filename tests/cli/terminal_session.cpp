/*
 * Runs zorvanel-cli on a fresh pseudo-terminal so a test can read what it shows, type keys, send
 * it signals and read the terminal's echo setting. The constructor forks a session leader, which
 * makes the terminal its controlling terminal, forks the tool into its own foreground process
 * group and sends the tool's process id back through a pipe. The test keeps only the master end:
 * ReadSome appends all the tool writes to screen_, and WaitForScreen and Finish poll it under a
 * 30-second limit. Finish then reaps the leader, whose exit code mirrors the tool's, and the
 * destructor kills and reaps a session still running.
 */
#include "cli/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "cli/cli_process.h"

namespace zorvanel::testing {
namespace {

// Beyond this the tool is taken as hung; the test then fails instead of hanging.
constexpr auto kHangLimit = std::chrono::seconds(30);

// Resumes one byte past each match, so overlapping matches count: "aa" shows twice in "aaa".
std::size_t Occurrences(const std::string& screen, std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = screen.find(text); at != std::string::npos; at = screen.find(text, at + 1)) ++count;
  return count;
}

// In the tool's process: a group of its own, in the terminal's foreground, no core file.
[[noreturn]] void BecomeForegroundTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
  setpgid(0, 0);
  // A call to tcsetpgrp from a group not yet in the foreground raises SIGTTOU, which would stop
  // this process; it is ignored for that one call and reset before exec.
  signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(STDIN_FILENO, getpgrp());
  signal(SIGTTOU, SIG_DFL);
  const rlimit noCore{0, 0};
  // Signal rows such as SIGQUIT would otherwise be able to leave a core file in the folder and
  // break the snapshot comparisons.
  setrlimit(RLIMIT_CORE, &noCore);
  if (chdir(folder.c_str()) != 0) _exit(126);
  UseLanguage(kChinese);
  std::string program = ZORVANEL_CLI_PATH;
  std::vector<char*> argv{program.data()};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// In the session leader: starts the tool, tells the test its process id and
// ends the way the tool ended.
[[noreturn]] void LeadSession(const std::string& terminalName, int reportPipe, const std::vector<std::string>& arguments,
                              const std::filesystem::path& folder) {
  setsid();
  // Opened without O_NOCTTY right after setsid, so it becomes this new session's controlling
  // terminal.
  const int terminal = open(terminalName.c_str(), O_RDWR);  // becomes the controlling terminal
  if (terminal < 0) _exit(125);
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(terminal, stream);
  close(terminal);
  const pid_t tool = fork();
  if (tool == 0) {
    close(reportPipe);
    BecomeForegroundTool(arguments, folder);
  }
  // Done in the parent as well, so the group exists whichever process runs first.
  setpgid(tool, tool);
  if (write(reportPipe, &tool, sizeof tool) != static_cast<ssize_t>(sizeof tool)) _exit(125);
  close(reportPipe);
  // The leader keeps the terminal only as its controlling terminal, not open,
  // so the screen ends when the tool's copies close.
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) close(stream);
  int status = 0;
  while (waitpid(tool, &status, 0) < 0 && errno == EINTR) {
  }
  // A tool killed by signal n is reported as 128 + n, as a shell reports it.
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

}  // namespace

TerminalSession::TerminalSession(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
  // O_NOCTTY keeps the test process from taking the terminal as its own.
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    ended_ = true;
    return;
  }
  const std::string terminalName = ptsname(master_);
  int report[2];
  if (pipe(report) != 0) {
    ADD_FAILURE() << "no pipe";
    ended_ = true;
    return;
  }
  leader_ = fork();
  if (leader_ == 0) {
    close(master_);
    close(report[0]);
    LeadSession(terminalName, report[1], arguments, folder);
  }
  // Closing the write end first lets read see end of file, rather than block, if the leader exits
  // without writing.
  close(report[1]);
  if (read(report[0], &tool_, sizeof tool_) != static_cast<ssize_t>(sizeof tool_)) ADD_FAILURE() << "no tool started";
  close(report[0]);
}

TerminalSession::~TerminalSession() {
  if (!ended_) {
    if (tool_ > 0) kill(tool_, SIGKILL);
    Finish();
  }
  if (master_ >= 0) close(master_);
}

bool TerminalSession::ReadSome() {
  pollfd watch{master_, POLLIN, 0};
  // A poll timeout of 100 ms returns true, meaning keep waiting; callers check the hang limit
  // between calls.
  if (poll(&watch, 1, 100) <= 0) return true;
  char buffer[4096];
  const ssize_t count = read(master_, buffer, sizeof buffer);
  if (count <= 0) return false;  // every copy of the terminal is closed: the tool has ended
  screen_.append(buffer, static_cast<std::size_t>(count));
  return true;
}

bool TerminalSession::WaitForScreen(std::string_view text, std::size_t times) {
  const auto giveUpAt = std::chrono::steady_clock::now() + kHangLimit;
  while (Occurrences(screen_, text) < times) {
    if (std::chrono::steady_clock::now() > giveUpAt || !ReadSome()) return false;
  }
  return true;
}

void TerminalSession::Type(std::string_view bytes) const {
  if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) ADD_FAILURE() << "typing failed";
}

void TerminalSession::Signal(int signalNumber) const { kill(tool_, signalNumber); }

bool TerminalSession::WaitUntilStopped() const {
  const auto giveUpAt = std::chrono::steady_clock::now() + kHangLimit;
  while (std::chrono::steady_clock::now() < giveUpAt) {
    std::ifstream stat("/proc/" + std::to_string(tool_) + "/stat");
    std::string pid;
    std::string name;
    char state = '?';
    // Reads only the first three fields of the stat line; state 'T' means stopped.
    stat >> pid >> name >> state;  // the name is "(zorvanel-cli)", without spaces
    if (state == 'T') return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool TerminalSession::EchoIsOn() const {
  termios settings{};
  if (tcgetattr(master_, &settings) != 0) ADD_FAILURE() << "cannot read the terminal's settings";
  return (settings.c_lflag & ECHO) != 0;
}

int TerminalSession::Finish() {
  const auto giveUpAt = std::chrono::steady_clock::now() + kHangLimit;
  while (ReadSome()) {
    if (std::chrono::steady_clock::now() > giveUpAt) {
      ADD_FAILURE() << "zorvanel-cli hung; screen so far:\n" << screen_;
      kill(tool_, SIGKILL);
      break;
    }
  }
  ended_ = true;
  int status = 0;
  while (waitpid(leader_, &status, 0) < 0 && errno == EINTR) {
  }
  // -1 if the leader itself died from a signal instead of exiting.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zorvanel::testing
