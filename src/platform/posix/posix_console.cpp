#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/console.h"

namespace zorvanel {
namespace {

// The terminal settings to put back if a signal ends the process while echo is off.
termios savedSettings;
volatile sig_atomic_t echoIsOff = 0;

void RestoreEchoAndDie(int signalNumber) {
  if (echoIsOff != 0) tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

// Reads one byte, retrying after interruptions; false at the end or on failure.
bool ReadByte(char& byte) {
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, &byte, 1);
    if (count == 1) return true;
    if (count < 0 && errno == EINTR) continue;
    return false;
  }
}

class EchoOff {
 public:
  EchoOff() {
    if (tcgetattr(STDIN_FILENO, &savedSettings) != 0) return;
    termios quiet = savedSettings;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    echoIsOff = 1;
    handlersInstalled_ = true;
    previousInterrupt_ = signal(SIGINT, RestoreEchoAndDie);
    previousTerminate_ = signal(SIGTERM, RestoreEchoAndDie);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &quiet) != 0) echoIsOff = 0;
  }
  ~EchoOff() {
    if (echoIsOff != 0) tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
    echoIsOff = 0;
    if (!handlersInstalled_) return;
    signal(SIGINT, previousInterrupt_);
    signal(SIGTERM, previousTerminate_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  bool handlersInstalled_ = false;
  sighandler_t previousInterrupt_ = SIG_DFL;
  sighandler_t previousTerminate_ = SIG_DFL;
};

}  // namespace

bool IsTerminal(StandardStream stream) {
  switch (stream) {
    case StandardStream::Input:
      return isatty(STDIN_FILENO) == 1;
    case StandardStream::Output:
      return isatty(STDOUT_FILENO) == 1;
    case StandardStream::Error:
      return isatty(STDERR_FILENO) == 1;
  }
  return false;
}

std::optional<std::string> ReadHiddenLine(std::string_view prompt) {
  if (!IsTerminal(StandardStream::Input)) return std::nullopt;
  // Echo goes off before the prompt appears, so nothing typed after the
  // prompt can show.
  EchoOff echoOff;
  std::fwrite(prompt.data(), 1, prompt.size(), stderr);
  std::fflush(stderr);
  std::string line;
  char byte = 0;
  while (ReadByte(byte)) {
    if (byte == '\n') return line;
    line += byte;
  }
  return std::nullopt;
}

std::optional<std::string> ReadStandardInputLine() {
  std::string line;
  char byte = 0;
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, &byte, 1);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;
    if (count == 0) return line;
    line += byte;
    if (byte == '\n') return line;
  }
}

}  // namespace zorvanel
