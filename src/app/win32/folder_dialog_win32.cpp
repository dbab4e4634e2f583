#include "app/win32/folder_dialog_win32.h"

#include <shlobj.h>

#include <array>
#include <string>

#include "platform/windows/wide_text.h"

namespace zorvanel {
namespace {

// The starting folder, and how often it may still be asked for: the tree may
// select its own first item after the dialog's set-up, overriding the start.
struct StartingSelection {
  std::wstring folder;
  int attemptsLeft = 10;
  bool reached = false;
};

constexpr wchar_t kStartProperty[] = L"zorvanel.start";
constexpr UINT_PTR kRetryTimer = 1;
constexpr UINT kRetryMilliseconds = 200;

// The tree fills itself in the background; until the starting folder is in
// it, selecting it may not take. Asks again a few times, then gives up.
void CALLBACK RetrySelection(HWND dialog, UINT, UINT_PTR timer, DWORD) {
  auto* start = static_cast<StartingSelection*>(GetPropW(dialog, kStartProperty));
  if (start == nullptr || start->reached || start->attemptsLeft-- <= 0) {
    KillTimer(dialog, timer);
    RemovePropW(dialog, kStartProperty);
    return;
  }
  SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start->folder.c_str()));
}

std::wstring SelectedPath(LPARAM item) {
  std::array<wchar_t, MAX_PATH> path{};
  if (!SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(item), path.data())) return {};
  return path.data();
}

// Selects the starting folder once the dialog is up, and again while it has
// not been reached; shows the full path of
// whatever is selected under the tree, so the user sees where files will go.
int CALLBACK FollowSelection(HWND dialog, UINT message, LPARAM parameter, LPARAM data) {
  auto& start = *reinterpret_cast<StartingSelection*>(data);
  if (message == BFFM_INITIALIZED && !start.folder.empty()) {
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start.folder.c_str()));
    SetPropW(dialog, kStartProperty, &start);
    SetTimer(dialog, kRetryTimer, kRetryMilliseconds, &RetrySelection);
  }
  if (message == BFFM_SELCHANGED) {
    const std::wstring path = SelectedPath(parameter);
    SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path.c_str()));
    if (!start.reached && !start.folder.empty()) {
      // File names on Windows ignore case; the path box may spell it otherwise.
      start.reached = lstrcmpiW(path.c_str(), start.folder.c_str()) == 0;
    }
  }
  return 0;
}

}  // namespace

bool ShowFolderDialog(std::string_view title, std::string& folder, HWND owner) {
  const std::wstring titleText = WideFromUtf8(title);
  StartingSelection start{WideFromUtf8(folder)};
  std::array<wchar_t, MAX_PATH> displayName{};
  BROWSEINFOW browse{};
  browse.hwndOwner = owner;
  browse.pszDisplayName = displayName.data();
  browse.lpszTitle = titleText.c_str();
  // The status line needs the classic dialog; the newer one has none.
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
  browse.lpfn = &FollowSelection;
  browse.lParam = reinterpret_cast<LPARAM>(&start);

  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  if (chosen == nullptr) return false;
  std::array<wchar_t, MAX_PATH> path{};
  const bool inFileSystem = SHGetPathFromIDListW(chosen, path.data()) != FALSE;
  CoTaskMemFree(chosen);
  if (!inFileSystem) return false;
  folder = Utf8FromWide(path.data());
  return true;
}

}  // namespace zorvanel
