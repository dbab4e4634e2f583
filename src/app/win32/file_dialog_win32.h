// ShowFileDialog: shows the system's open or save dialog with the stored
// settings of a FileDialogSettings and, on OK, writes the full path chosen
// back into its fileName. Cancel or a dialog that cannot be shown: false and
// nothing changed.
#pragma once

#include <windows.h>

#include "jobs/file_dialog.h"

namespace zorvanel {

enum class FileDialogKind { Open, Save };

// The system's file and folder dialogs cannot start in, or hand back, a path
// of MAX_PATH units or more; such a path is refused before the dialog opens.
inline constexpr std::size_t kSystemDialogPathLimit = MAX_PATH - 1;

// True when the dialog can start where the settings ask (folder and name).
[[nodiscard]] bool FitsSystemDialog(const FileDialogSettings& settings);

// owner: the window kept disabled while the dialog is open; a job's dialog
// gets a DialogOwner of its own, so the main window stays usable.
[[nodiscard]] bool ShowFileDialog(FileDialogKind kind, FileDialogSettings& settings, HWND owner);

}  // namespace zorvanel
