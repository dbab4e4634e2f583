#include "app/win32/folder_dialog_win32.h"

#include <shlobj.h>

#include <array>
#include <string>

namespace zorvanel {
namespace {

// The starting folder, and how often it may still be asked for: the tree may
// select its own first item after the dialog's set-up, overriding the start.
struct StartingSelection {
  std::string folder;
  int attemptsLeft = 10;
  bool reached = false;
};

constexpr char kStartProperty[] = "zorvanel.start";
constexpr UINT_PTR kRetryTimer = 1;
constexpr UINT kRetryMilliseconds = 200;

// The tree fills itself in the background; until the starting folder is in
// it, selecting it may not take. Asks again a few times, then gives up.
void CALLBACK RetrySelection(HWND dialog, UINT, UINT_PTR timer, DWORD) {
  auto* start = static_cast<StartingSelection*>(GetPropA(dialog, kStartProperty));
  if (start == nullptr || start->reached || start->attemptsLeft-- <= 0) {
    KillTimer(dialog, timer);
    RemovePropA(dialog, kStartProperty);
    return;
  }
  SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(start->folder.c_str()));
}

std::string SelectedPath(LPARAM item) {
  std::array<char, MAX_PATH> path{};
  if (!SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(item), path.data())) return {};
  return path.data();
}

// Selects the starting folder once the dialog is up, and again while it has
// not been reached; shows the full path of
// whatever is selected under the tree, so the user sees where files will go.
int CALLBACK FollowSelection(HWND dialog, UINT message, LPARAM parameter, LPARAM data) {
  auto& start = *reinterpret_cast<StartingSelection*>(data);
  if (message == BFFM_INITIALIZED && !start.folder.empty()) {
    SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(start.folder.c_str()));
    SetPropA(dialog, kStartProperty, &start);
    SetTimer(dialog, kRetryTimer, kRetryMilliseconds, &RetrySelection);
  }
  if (message == BFFM_SELCHANGED) {
    const std::string path = SelectedPath(parameter);
    SendMessageA(dialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path.c_str()));
    if (!start.reached && !start.folder.empty()) {
      // File names on Windows ignore case; the path box may spell it otherwise.
      start.reached = lstrcmpiA(path.c_str(), start.folder.c_str()) == 0;
    }
  }
  return 0;
}

}  // namespace

bool ShowFolderDialog(std::string_view title, std::string& folder, HWND owner) {
  const std::string titleText(title);
  StartingSelection start{folder};
  std::array<char, MAX_PATH> displayName{};
  BROWSEINFOA browse{};
  browse.hwndOwner = owner;
  browse.pszDisplayName = displayName.data();
  browse.lpszTitle = titleText.c_str();
  // The status line needs the classic dialog; the newer one has none.
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
  browse.lpfn = &FollowSelection;
  browse.lParam = reinterpret_cast<LPARAM>(&start);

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
