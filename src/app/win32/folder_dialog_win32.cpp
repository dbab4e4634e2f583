#include "app/win32/folder_dialog_win32.h"

#include <shlobj.h>

#include <array>

namespace zorvanel {
namespace {

// Selects the starting folder once the dialog is up; data is its path.
int CALLBACK StartIn(HWND dialog, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED && data != 0) SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, data);
  return 0;
}

}  // namespace

bool ShowFolderDialog(std::string_view title, std::string& folder, HWND owner) {
  const std::string titleText(title);
  const std::string startingFolder = folder;
  std::array<char, MAX_PATH> displayName{};
  BROWSEINFOA browse{};
  browse.hwndOwner = owner;
  browse.pszDisplayName = displayName.data();
  browse.lpszTitle = titleText.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  browse.lpfn = &StartIn;
  browse.lParam = startingFolder.empty() ? 0 : reinterpret_cast<LPARAM>(startingFolder.c_str());

  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&browse);
  if (chosen == nullptr) return false;
  std::array<char, MAX_PATH> path{};
  const bool inFileSystem = SHGetPathFromIDListA(chosen, path.data()) != FALSE;
  CoTaskMemFree(chosen);
  if (!inFileSystem) return false;
  folder = path.data();
  return true;
}

}  // namespace zorvanel
