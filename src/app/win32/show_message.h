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

// The same kind of box with a warning icon and two buttons captioned goOn and
// stop (the system's OK and Cancel with other words; stop is the default, so
// Enter pressed by habit goes nowhere). True for goOn; Esc and the close box
// count as stop.
[[nodiscard]] bool AskQuestion(MainWindow& window, const std::wstring& text, const std::wstring& title,
                               const std::wstring& goOn, const std::wstring& stop);

}  // namespace zorvanel
