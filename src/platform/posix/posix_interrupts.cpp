// POSIX side of UnfinishedFiles: unlink is async-signal-safe, so the handler
// can remove the files itself before the signal ends the process.
#include <signal.h>
#include <unistd.h>

#include "platform/unfinished_files.h"

namespace zorvanel {

void RemovePathNow(const char* path) { ::unlink(path); }

namespace {

void OnInterrupt(int signalNumber) {
  RemoveUnfinishedFiles();
  // End the way the signal would have, so the caller sees it (exit status 128 + n).
  ::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
}

}  // namespace

void RemoveUnfinishedFilesOnInterrupt() {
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
