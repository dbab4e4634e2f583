/*
 * Picks where each remembered value lives: a FolderUserStore file beside the program when the
 * marker file is found there, else a RegistryUserStore value.
 */
#include "app/win32/user_store_choice.h"

#include <windows.h>

#include "app/win32/folder_user_store.h"
#include "app/win32/registry_user_store.h"

namespace zorvanel {

bool IsPortableFolder(const std::wstring& programFolder) {
  const std::string name = kPortableMarkerFileName;
  const std::wstring marker = programFolder + L"\\" + std::wstring(name.begin(), name.end());  // ASCII
  const DWORD attributes = GetFileAttributesW(marker.c_str());
  // A directory of the marker's name does not count; a missing marker or unreadable attributes
  // give false.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::unique_ptr<UserStore> UserStoreFor(const std::wstring& programFolder, RememberedValue value) {
  if (IsPortableFolder(programFolder)) {
    // Format is the case left over for any value other than Password and Language.
    const char* fileName = value == RememberedValue::Password   ? kPortablePasswordFileName
                           : value == RememberedValue::Language ? kPortableLanguageFileName
                                                                : kPortableFormatFileName;
    return std::make_unique<FolderUserStore>(programFolder, fileName);
  }
  const wchar_t* valueName = value == RememberedValue::Password   ? kPasswordValueName
                             : value == RememberedValue::Language ? kLanguageValueName
                                                                  : kFormatValueName;
  return std::make_unique<RegistryUserStore>(valueName);
}

}  // namespace zorvanel
