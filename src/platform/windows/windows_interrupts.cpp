// Windows side of UnfinishedFiles. A console Ctrl-C or close runs the handler
// on a thread of its own; the removal is a best effort, since a job may still
// hold the file open. Staged outputs need none of this here: they are
// delete-pending from their creation and vanish with the process anyway.
#include <windows.h>

#include "platform/unfinished_files.h"

namespace zorvanel {

void RemovePathNow(const char* path) { DeleteFileA(path); }

namespace {

BOOL WINAPI OnConsoleEvent(DWORD /*event*/) {
  RunInterruptionHook();
  RemoveUnfinishedFiles();
  return FALSE;  // let the default handler end the process
}

}  // namespace

void RemoveUnfinishedFilesOnInterrupt() { SetConsoleCtrlHandler(&OnConsoleEvent, TRUE); }

}  // namespace zorvanel
