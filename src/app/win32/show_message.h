// ShowMessage: every message box of the program: one OK button, an icon, no
// owner window. It is modal for the calling thread only, so a box shown by a
// job leaves the window usable. Always-on-top is off while the box is open
// when it was on before; afterwards it follows what 选择框2 shows then.
#pragma once

#include <string_view>

#include "jobs/job_window.h"

namespace zorvanel {

class MainWindow;

void ShowMessage(MainWindow& window, std::string_view text, MessageIcon icon, std::string_view title);

}  // namespace zorvanel
