// zorvanel: the Linux desktop program. Starts in the program's folder, shows
// the one window and runs until it is closed.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <string>
#include <vector>

#include "run_window.h"
#include "settings_user_store.h"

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
  QApplication application(argc, argv);
  QApplication::setWindowIcon(ProgramIcon());
  // A relative path from the command line names a file beside the program.
  QDir::setCurrent(QCoreApplication::applicationDirPath());

  zorvanel::qt::SettingsUserStore store;
  return zorvanel::qt::RunWindow(store, std::vector<std::string>(argv + 1, argv + argc));
}
