#include "app/win32/file_dialog_win32.h"

#include <commdlg.h>

#include <string>
#include <vector>

#include "platform/windows/wide_text.h"

namespace zorvanel {
namespace {

// Room for the longest path the dialog could hand back, and its terminator.
constexpr std::size_t kNameFieldSize = 32768;

// "desc|pattern|..." becomes the double-zero-terminated list the dialog wants;
// trailing white space is not part of the last pattern.
std::wstring FilterList(const std::string& filter) {
  std::wstring list = WideFromUtf8(filter);
  while (!list.empty() && (list.back() == L' ' || list.back() == L'\t')) list.pop_back();
  for (wchar_t& unit : list) {
    if (unit == L'|') unit = L'\0';
  }
  list.append(2, L'\0');
  return list;
}

const wchar_t* OrNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

bool FitsSystemDialog(const FileDialogSettings& settings) {
  return WideFromUtf8(settings.initialFolder).size() <= kSystemDialogPathLimit &&
         WideFromUtf8(settings.fileName).size() <= kSystemDialogPathLimit;
}

bool ShowFileDialog(FileDialogKind kind, FileDialogSettings& settings, HWND owner) {
  std::vector<wchar_t> name(kNameFieldSize, L'\0');
  const std::wstring suggested = WideFromUtf8(settings.fileName).substr(0, kSystemDialogPathLimit);
  suggested.copy(name.data(), suggested.size());
  const std::wstring filter = settings.filter.empty() ? std::wstring() : FilterList(settings.filter);
  const std::wstring folder = WideFromUtf8(settings.initialFolder);
  const std::wstring title = WideFromUtf8(settings.title);
  const std::wstring extension = WideFromUtf8(settings.defaultExtension);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = OrNull(filter);
  dialog.nFilterIndex = static_cast<DWORD>(settings.initialFilter < 0 ? 0 : settings.initialFilter) + 1;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.lpstrInitialDir = OrNull(folder);
  dialog.lpstrTitle = OrNull(title);
  dialog.lpstrDefExt = OrNull(extension);
  // The current folder is not kept: after a dialog it may be the folder chosen.
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
  if (kind == FileDialogKind::Open) dialog.Flags |= OFN_FILEMUSTEXIST;

  const BOOL chosen = kind == FileDialogKind::Open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
  if (!chosen) return false;
  settings.fileName = Utf8FromWide(name.data());
  return true;
}

}  // namespace zorvanel
