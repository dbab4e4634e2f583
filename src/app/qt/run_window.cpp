#include "run_window.h"

#include <QApplication>

#include "main_window.h"

namespace zorvanel::qt {

int RunWindow(UserStore& store, const std::vector<std::string>& arguments) {
  MainWindow window(store);
  // Closing the window ends the program, even while a job's box is still open;
  // jobs still running end with the process.
  QObject::connect(&window, &MainWindow::closed, qApp, &QCoreApplication::quit);
  window.Start(arguments);
  window.show();
  return QApplication::exec();
}

}  // namespace zorvanel::qt
