// POSIX side of UnfinishedFiles: unlink is async-signal-safe, so the handler
// can remove the files itself before the signal ends the process. While an
// InterruptionHook lives, the handler only passes the signal through a pipe
// to a thread that waits for it, which calls the hook in an ordinary
// thread's context and then does the same.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/unfinished_files.h"

namespace zorvanel {

void RemovePathNow(const char* path) { ::unlink(path); }

namespace {

// The end of the pipe the handler writes to; -1 until the waiting thread reads the other.
std::atomic<int> signalPipe{-1};

void EndAsTheSignalWould(int signalNumber) {
  RemoveUnfinishedFiles();
  // End the way the signal would have, so the caller sees it (exit status 128 + n).
  ::signal(signalNumber, SIG_DFL);
  sigset_t only;
  ::sigemptyset(&only);
  ::sigaddset(&only, signalNumber);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signalNumber);
}

void OnInterrupt(int signalNumber) {
  const int pipe = signalPipe.load();
  if (pipe >= 0 && InterruptionHooked()) {
    const int savedError = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    if (::write(pipe, &number, 1) == 1) {
      errno = savedError;
      return;
    }
  }
  EndAsTheSignalWould(signalNumber);
}

void WaitForInterruptions(int pipe) {
  for (;;) {
    unsigned char number = 0;
    const ssize_t got = ::read(pipe, &number, 1);
    if (got == 1) {
      RunInterruptionHook();
      EndAsTheSignalWould(number);
    } else if (got == 0 || errno != EINTR) {
      return;
    }
  }
}

// A pipe end moved above the standard descriptors: should one of them be
// closed (and the null device unavailable to fill it), a message written
// there must never reach the pipe as a signal number.
int AboveStandardDescriptors(int end) {
  if (end > STDERR_FILENO) return end;
  const int moved = ::fcntl(end, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  ::close(end);
  return moved;
}

// The pipe and the thread behind it; without them the handler does all itself.
void StartWaitingThread() {
  int ends[2];
  if (signalPipe.load() >= 0 || ::pipe2(ends, O_CLOEXEC) != 0) return;
  ends[0] = AboveStandardDescriptors(ends[0]);
  ends[1] = AboveStandardDescriptors(ends[1]);
  if (ends[0] < 0 || ends[1] < 0) {
    if (ends[0] >= 0) ::close(ends[0]);
    if (ends[1] >= 0) ::close(ends[1]);
    return;
  }
  try {
    std::thread(&WaitForInterruptions, ends[0]).detach();
  } catch (const std::system_error&) {
    ::close(ends[0]);
    ::close(ends[1]);
    return;
  }
  signalPipe.store(ends[1]);
}

}  // namespace

void RemoveUnfinishedFilesOnInterrupt() {
  StartWaitingThread();
  struct sigaction action {};
  action.sa_handler = &OnInterrupt;
  ::sigemptyset(&action.sa_mask);
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signalNumber, &action, nullptr);
  // Past a file-size limit a write then fails like a full disk, and the usual
  // failure path reports it and removes the output, instead of the process
  // being killed mid-file.
  ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace zorvanel
