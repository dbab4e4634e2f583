// RunWindow: the program's life: the window created, started with the
// command-line arguments, shown, and the event loop run until it is closed.
#pragma once

#include <string>
#include <vector>

#include "password/user_store.h"

namespace zorvanel::qt {

// The exit code: 0 once the window has been closed. REQUIRES: a QApplication.
// passwordStore and languageStore as MainWindow takes them.
int RunWindow(UserStore& passwordStore, UserStore& languageStore, const std::vector<std::string>& arguments);

// The program's start-up: relative command-line paths taken against
// startFolder, the current folder moved to the program's folder, then
// RunWindow. REQUIRES: a QApplication.
int RunProgram(UserStore& passwordStore, UserStore& languageStore, const std::vector<std::string>& arguments,
               const std::string& startFolder);

}  // namespace zorvanel::qt
