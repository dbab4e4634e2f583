// ShowMessage: every message box of the program: one OK button, an icon, no
// owner window. It is modal for the calling thread only, so a box shown by a
// job leaves the window usable. Always-on-top is off while the box is open
// when it was on before; afterwards it follows what 选择框2 shows then.
#pragma once

#include <string>

#include "jobs/job_window.h"

namespace zorvanel {

class MainWindow;

void ShowMessage(MainWindow& window, const std::wstring& text, MessageIcon icon, const std::wstring& title);

}  // namespace zorvanel
