// File drop: drags data onto a window of another process through OLE's
// DoDragDrop, as the desktop shell does, and lets go over the given window.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace zorvanel::ui {

// Drops the shell's list of files (CF_HDROP, ANSI names). Returns the effect
// the target chose; DROPEFFECT_NONE when it refused.
DWORD DropFiles(HWND over, const std::vector<std::string>& paths);
// The same list with UTF-16 names, as today's shell gives it.
DWORD DropWideFiles(HWND over, const std::vector<std::wstring>& paths);
// Drops plain text (CF_TEXT), as an editor does.
DWORD DropText(HWND over, const std::string& text);

}  // namespace zorvanel::ui
