// Windows side of UnfinishedFiles. A console Ctrl-C or close runs the handler
// on a thread of its own; the removal is a best effort, since a job may still
// hold the file open. Staged outputs need none of this here: they are
// delete-pending from their creation and vanish with the process anyway.
#include <windows.h>

#include "platform/unfinished_files.h"
#include "platform/windows/system_path.h"

namespace zorvanel {

// The handler runs on a thread of its own, not inside a signal: converting
// the path there is safe.
void RemovePathNow(const char* path) {
  if (const std::optional<std::wstring> systemPath = SystemPath(path)) DeleteFileW(systemPath->c_str());
}

namespace {

BOOL WINAPI OnConsoleEvent(DWORD /*event*/) {
  RunInterruptionHook();
  RemoveUnfinishedFiles();
  return FALSE;  // let the default handler end the process
}

}  // namespace

void RemoveUnfinishedFilesOnInterrupt() { SetConsoleCtrlHandler(&OnConsoleEvent, TRUE); }

}  // namespace zorvanel
