// zorvanel: the Linux desktop program. Takes every argument as a path,
// relative ones against the folder it was started from, moves to the
// program's folder, shows the one window and runs until it is closed.
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <string>
#include <vector>

#include "run_window.h"
#include "settings_user_store.h"
#include "start_folder.h"
#include "xdg_folders.h"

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

// The arguments after the program name, as the bytes the system gave.
std::vector<std::string> Paths(int argc, char** argv) {
  if (argc < 2) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace

int main(int argc, char** argv) {
  // First of all, before anything could move the process elsewhere.
  const std::string startFolder = zorvanel::qt::CurrentFolder();
  // Before Qt could read any of them.
  zorvanel::qt::IgnoreRelativeXdgFolders();
  // Qt sees the program name only. It would take any argument that looks
  // like one of its options (`-style`, `-platform`, `-platformpluginpath`)
  // out of the list, so a file of such a name, as `zorvanel *` gives it,
  // would vanish and choose the style, the platform or where plug-ins are
  // loaded from. Qt is tuned through its environment variables instead.
  int qtArgumentCount = 1;
  char programName[] = "zorvanel";
  char* qtArguments[] = {argc > 0 ? argv[0] : programName, nullptr};
  QApplication application(qtArgumentCount, qtArguments);
  QApplication::setWindowIcon(ProgramIcon());

  zorvanel::qt::SettingsUserStore passwordStore(zorvanel::qt::kPasswordValue);
  zorvanel::qt::SettingsUserStore languageStore(zorvanel::qt::kLanguageValue);
  return zorvanel::qt::RunProgram(passwordStore, languageStore, Paths(argc, argv), startFolder);
}
