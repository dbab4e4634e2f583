/*
 * Finds the folder that holds the running program's file from the process's own module path, and
 * makes that folder the current one.
 */
#include "app/win32/program_folder.h"

#include <windows.h>

#include <vector>

namespace zorvanel {

std::wstring ProgramFolder() {
  std::vector<wchar_t> path(MAX_PATH);
  DWORD length = 0;
  // A length equal to the buffer's size means the path was cut short, so the buffer doubles until
  // the whole path fits.
  while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size()) {
    path.resize(path.size() * 2);
  }
  const std::wstring program(path.data(), length);
  const std::size_t separator = program.find_last_of(L"\\/");
  return separator == std::wstring::npos ? std::wstring() : program.substr(0, separator);
}

void EnterProgramFolder() {
  std::wstring folder = ProgramFolder();
  // "C:" alone would mean the drive's current folder, not its root.
  if (!folder.empty() && folder.back() == L':') folder += L'\\';
  SetCurrentDirectoryW(folder.c_str());
}

}  // namespace zorvanel
