#include "run_window.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "main_window.h"
#include "platform/unfinished_files.h"
#include "start_folder.h"

namespace zorvanel::qt {

int RunWindow(UserStore& passwordStore, UserStore& languageStore, const std::vector<std::string>& arguments) {
  MainWindow window(passwordStore, languageStore);
  // Closing the window ends the program, even while a job's box is still open.
  QObject::connect(&window, &MainWindow::closed, qApp, &QCoreApplication::quit);
  window.Start(arguments);
  window.show();
  const int exitCode = QApplication::exec();
  if (window.RunningJobs() > 0) {
    // Jobs still running end with the process here, before they could reach
    // the window they belong to once it is gone.
    // Their unfinished outputs go with them.
    RemoveUnfinishedFiles();
    std::fflush(nullptr);
    std::_Exit(exitCode);
  }
  return exitCode;
}

int RunProgram(UserStore& passwordStore, UserStore& languageStore, const std::vector<std::string>& arguments,
               const std::string& startFolder) {
  const std::vector<std::string> absolute = AgainstStartFolder(arguments, startFolder);
  QDir::setCurrent(QCoreApplication::applicationDirPath());
  return RunWindow(passwordStore, languageStore, absolute);
}

}  // namespace zorvanel::qt
