// zorvanel: the Linux desktop program. Takes relative command-line paths
// against the folder it was started from, moves to the program's folder,
// shows the one window and runs until it is closed.
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <string>
#include <vector>

#include "run_window.h"
#include "settings_user_store.h"
#include "start_folder.h"

namespace {

// The icons built into the program, or the installed theme icon.
QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 256}) {
    const QString file = QStringLiteral(":/icons/zorvanel-%1.png").arg(size);
    if (QFile::exists(file)) icon.addFile(file, QSize(size, size));
  }
  return icon.isNull() ? QIcon::fromTheme(QStringLiteral("zorvanel")) : icon;
}

}  // namespace

int main(int argc, char** argv) {
  // First of all, before anything could move the process elsewhere.
  const std::string startFolder = zorvanel::qt::CurrentFolder();
  QApplication application(argc, argv);
  QApplication::setWindowIcon(ProgramIcon());

  zorvanel::qt::SettingsUserStore store;
  return zorvanel::qt::RunProgram(store, std::vector<std::string>(argv + 1, argv + argc), startFolder);
}
