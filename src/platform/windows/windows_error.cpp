/*
 * Maps the calling thread's last Win32 error code to a WindowsError. Codes with the same meaning
 * share one word, and every code not listed becomes Other.
 */
#include "platform/windows/windows_error.h"

#include <windows.h>

namespace zorvanel {
namespace {

WindowsError ErrorOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    // A folder missing on the way gives this code rather than the file-not-found one.
    case ERROR_PATH_NOT_FOUND:
      return WindowsError::Missing;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return WindowsError::AlreadyExists;
    case ERROR_ACCESS_DENIED:
      return WindowsError::Denied;
    case ERROR_FILENAME_EXCED_RANGE:
      return WindowsError::TooLong;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return WindowsError::Full;
    case ERROR_BROKEN_PIPE:
      return WindowsError::PipeEnded;
    case ERROR_NO_MORE_FILES:
      return WindowsError::NoMoreEntries;
    default:
      return WindowsError::Other;
  }
}

}  // namespace

WindowsError LastWindowsError() { return ErrorOf(::GetLastError()); }

}  // namespace zorvanel
