// ShowFolderDialog: the system's folder dialog (SHBrowseForFolderW), starting
// at a given folder; on OK the full path of the folder chosen. Cancel, or a
// choice that is no folder of the file system: false and nothing changed.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace zorvanel {

// folder: UTF-8, as the jobs speak. owner: the window kept disabled while the
// dialog is open; from a job, a DialogOwner of its own, so the main window stays usable.
// REQUIRES: COM initialised on the calling thread.
[[nodiscard]] bool ShowFolderDialog(std::string_view title, std::string& folder, HWND owner);

}  // namespace zorvanel
