#include "app/win32/file_dialog_win32.h"

#include <commdlg.h>

#include <array>
#include <string>

namespace zorvanel {
namespace {

// The name field holds at most 259 bytes and its terminator.
constexpr std::size_t kNameFieldSize = 260;

// "desc|pattern|..." becomes the double-zero-terminated list the dialog wants;
// trailing white space is not part of the last pattern.
std::string FilterList(const std::string& filter) {
  std::string list = filter;
  while (!list.empty() && (list.back() == ' ' || list.back() == '\t')) list.pop_back();
  for (char& c : list) {
    if (c == '|') c = '\0';
  }
  list.append(2, '\0');
  return list;
}

// Copies name into the field, cut before a double-byte character that would
// not fit whole.
void FillNameField(std::array<char, kNameFieldSize>& field, const std::string& name) {
  std::size_t length = 0;
  while (length < name.size()) {
    const std::size_t step = (static_cast<unsigned char>(name[length]) >= 0x80 && length + 1 < name.size()) ? 2 : 1;
    if (length + step > kNameFieldSize - 1) break;
    length += step;
  }
  field.fill('\0');
  name.copy(field.data(), length);
}

const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

bool ShowFileDialog(FileDialogKind kind, FileDialogSettings& settings, HWND owner) {
  std::array<char, kNameFieldSize> name{};
  FillNameField(name, settings.fileName);
  const std::string filter = settings.filter.empty() ? std::string() : FilterList(settings.filter);

  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = OrNull(filter);
  dialog.nFilterIndex = static_cast<DWORD>(settings.initialFilter < 0 ? 0 : settings.initialFilter) + 1;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.lpstrInitialDir = OrNull(settings.initialFolder);
  dialog.lpstrTitle = OrNull(settings.title);
  dialog.lpstrDefExt = OrNull(settings.defaultExtension);
  // The current folder is not kept: after a dialog it may be the folder chosen.
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
  if (kind == FileDialogKind::Open) dialog.Flags |= OFN_FILEMUSTEXIST;

  const BOOL chosen = kind == FileDialogKind::Open ? GetOpenFileNameA(&dialog) : GetSaveFileNameA(&dialog);
  if (!chosen) return false;
  settings.fileName = name.data();
  return true;
}

}  // namespace zorvanel
