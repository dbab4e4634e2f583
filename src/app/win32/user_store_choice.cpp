#include "app/win32/user_store_choice.h"

#include <windows.h>

#include "app/win32/folder_user_store.h"
#include "app/win32/registry_user_store.h"

namespace zorvanel {

bool IsPortableFolder(const std::string& programFolder) {
  const std::string marker = programFolder + "\\" + kPortableMarkerFileName;
  const DWORD attributes = GetFileAttributesA(marker.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::unique_ptr<UserStore> UserStoreFor(const std::string& programFolder) {
  if (IsPortableFolder(programFolder)) return std::make_unique<FolderUserStore>(programFolder);
  return std::make_unique<RegistryUserStore>();
}

}  // namespace zorvanel
