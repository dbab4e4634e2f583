#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "platform/console.h"

namespace zorvanel {
namespace {

// Signals that may end or suspend the process while echo is off. Each one
// first gives the terminal its settings back. SIGKILL and SIGSTOP cannot be
// caught; nothing can help there.
constexpr std::array<int, 9> kPromptSignals{SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE,
                                            SIGALRM, SIGUSR1, SIGUSR2, SIGTSTP};

// Shared with the signal handler, which may only touch plain data.
termios savedSettings;
termios quietSettings;
volatile sig_atomic_t echoIsOff = 0;
// The terminal the prompt reads from: standard input, or the controlling
// terminal opened for the prompt when standard input carries data.
volatile sig_atomic_t promptInput = STDIN_FILENO;
const char* promptBytes = nullptr;
std::size_t promptSize = 0;
struct sigaction promptAction {};
std::array<struct sigaction, kPromptSignals.size()> previousActions{};
std::array<bool, kPromptSignals.size()> handled{};

void WritePrompt() {
  std::size_t written = 0;
  while (written < promptSize) {
    const ssize_t count = ::write(STDERR_FILENO, promptBytes + written, promptSize - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    written += static_cast<std::size_t>(count);
  }
}

std::size_t SignalIndex(int signalNumber) {
  for (std::size_t index = 0; index < kPromptSignals.size(); ++index) {
    if (kPromptSignals[index] == signalNumber) return index;
  }
  return 0;
}

// Puts the terminal back, lets the signal do what it would have done without
// us (end the process, stop it, or run the handler that was there before),
// and, when the process goes on (resumed after Ctrl-Z), hides the input again
// and asks anew: stopping from the keyboard discards what was typed so far.
void OnPromptSignal(int signalNumber) {
  const int savedErrno = errno;
  const std::size_t index = SignalIndex(signalNumber);
  if (echoIsOff != 0) ::tcsetattr(promptInput, TCSANOW, &savedSettings);
  ::sigaction(signalNumber, &previousActions[index], nullptr);
  sigset_t only;
  ::sigemptyset(&only);
  ::sigaddset(&only, signalNumber);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signalNumber);
  ::sigaction(signalNumber, &promptAction, nullptr);
  if (echoIsOff != 0) {
    ::tcsetattr(promptInput, TCSANOW, &quietSettings);
    WritePrompt();
  }
  errno = savedErrno;
}

// Reads one byte, retrying after interruptions; false at the end or on failure.
bool ReadByte(char& byte) {
  for (;;) {
    const ssize_t count = ::read(promptInput, &byte, 1);
    if (count == 1) return true;
    if (count < 0 && errno == EINTR) continue;
    return false;
  }
}

// While it lives, typed characters do not show and the signals above restore
// the terminal before they take effect. A signal ignored before (nohup) stays ignored.
class HiddenPrompt {
 public:
  explicit HiddenPrompt(std::string_view prompt) {
    promptBytes = prompt.data();
    promptSize = prompt.size();
    if (::tcgetattr(promptInput, &savedSettings) != 0) return;
    quietSettings = savedSettings;
    quietSettings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quietSettings.c_lflag |= ECHONL;
    promptAction.sa_handler = &OnPromptSignal;
    ::sigemptyset(&promptAction.sa_mask);
    promptAction.sa_flags = 0;
    for (std::size_t index = 0; index < kPromptSignals.size(); ++index) {
      ::sigaction(kPromptSignals[index], nullptr, &previousActions[index]);
      handled[index] = previousActions[index].sa_handler != SIG_IGN;
      if (handled[index]) ::sigaction(kPromptSignals[index], &promptAction, nullptr);
    }
    echoIsOff = 1;
    if (::tcsetattr(promptInput, TCSANOW, &quietSettings) != 0) echoIsOff = 0;
  }
  ~HiddenPrompt() {
    if (echoIsOff != 0) ::tcsetattr(promptInput, TCSANOW, &savedSettings);
    echoIsOff = 0;
    for (std::size_t index = 0; index < kPromptSignals.size(); ++index) {
      if (handled[index]) ::sigaction(kPromptSignals[index], &previousActions[index], nullptr);
      handled[index] = false;
    }
  }
  HiddenPrompt(const HiddenPrompt&) = delete;
  HiddenPrompt& operator=(const HiddenPrompt&) = delete;
};

// Asks on the terminal open at descriptor.
HiddenLine ReadHiddenLineOn(int terminal, std::string_view prompt, std::size_t maxBytes) {
  std::fflush(stderr);
  promptInput = terminal;
  // Echo goes off before the prompt appears, so nothing typed after the
  // prompt can show.
  HiddenPrompt hidden(prompt);
  WritePrompt();
  std::string line;
  char byte = 0;
  while (ReadByte(byte)) {
    if (byte == '\n') return {HiddenLineStatus::Read, line};
    if (line.size() == maxBytes) {
      // What is left of the line must not reach the shell after we end.
      ::tcflush(terminal, TCIFLUSH);
      std::fputc('\n', stderr);
      return {HiddenLineStatus::TooLong, {}};
    }
    line += byte;
  }
  // Ctrl-D echoes nothing: end the prompt's line so the message stands on its own.
  std::fputc('\n', stderr);
  return {HiddenLineStatus::Ended, {}};
}

}  // namespace

void WriteStandardError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

bool IsTerminal(StandardStream stream) {
  switch (stream) {
    case StandardStream::Input:
      return ::isatty(STDIN_FILENO) == 1;
    case StandardStream::Output:
      return ::isatty(STDOUT_FILENO) == 1;
    case StandardStream::Error:
      return ::isatty(STDERR_FILENO) == 1;
  }
  return false;
}

HiddenLine ReadHiddenLine(std::string_view prompt, std::size_t maxBytes) {
  if (!IsTerminal(StandardStream::Input)) return {HiddenLineStatus::NoTerminal, {}};
  return ReadHiddenLineOn(STDIN_FILENO, prompt, maxBytes);
}

HiddenLine ReadHiddenLineFromTerminal(std::string_view prompt, std::size_t maxBytes) {
  int terminal = -1;
  do {
    terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  } while (terminal < 0 && errno == EINTR);
  if (terminal < 0) return {HiddenLineStatus::NoTerminal, {}};
  HiddenLine line = ::isatty(terminal) == 1 ? ReadHiddenLineOn(terminal, prompt, maxBytes)
                                             : HiddenLine{HiddenLineStatus::NoTerminal, {}};
  ::close(terminal);
  return line;
}

std::optional<std::string> ReadStandardInputLine(std::size_t maxBytes) {
  std::string line;
  char byte = 0;
  while (line.size() < maxBytes) {
    const ssize_t count = ::read(STDIN_FILENO, &byte, 1);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;
    if (count == 0) return line;
    line += byte;
    if (byte == '\n') return line;
  }
  return line;
}

}  // namespace zorvanel
