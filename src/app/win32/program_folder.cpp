#include "app/win32/program_folder.h"

#include <windows.h>

#include <vector>

#include "engine/path_names.h"
#include "platform/path_conventions.h"

namespace zorvanel {

std::string RunDirectory() {
  std::vector<char> path(MAX_PATH);
  DWORD length = 0;
  while ((length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size()) {
    path.resize(path.size() * 2);
  }
  return FolderPart(std::string(path.data(), length), kWindowsPaths);
}

void EnterProgramFolder() {
  std::string folder = RunDirectory();
  // "C:" alone would mean the drive's current folder, not its root.
  if (!folder.empty() && folder.back() == ':') folder += '\\';
  SetCurrentDirectoryA(folder.c_str());
}

}  // namespace zorvanel
