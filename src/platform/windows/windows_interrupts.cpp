// Windows side of UnfinishedFiles. A console Ctrl-C or close runs the handler
// on a thread of its own; the removal is a best effort, since a job may still
// hold the temporary file open.
#include <windows.h>

#include "platform/unfinished_files.h"

namespace zorvanel {

void RemovePathNow(const char* path) { DeleteFileA(path); }

namespace {

BOOL WINAPI OnConsoleEvent(DWORD /*event*/) {
  RemoveUnfinishedFiles();
  return FALSE;  // let the default handler end the process
}

}  // namespace

void RemoveUnfinishedFilesOnInterrupt() { SetConsoleCtrlHandler(&OnConsoleEvent, TRUE); }

}  // namespace zorvanel
