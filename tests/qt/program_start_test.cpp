// The real zorvanel started as a process: what its arguments do to the window.
#include <filesystem>

#include "program_harness.h"
#include "window_harness.h"

namespace zorvanel::testing {
namespace {

// The path box after a start with these names: relative ones in the folder.
QString PathsInBox(const std::filesystem::path& folder, const std::vector<QString>& names) {
  const auto path = [&folder](const QString& name) {
    return name.startsWith(QLatin1Char('/')) ? name : Utf8(folder.string()) + QLatin1Char('/') + name;
  };
  if (names.size() == 1) return path(names.front());
  QString text;
  for (const QString& name : names) text += path(name) + QStringLiteral("\r\n");
  return text;
}

// `zorvanel *` in a folder whose files are named like Qt's options: every
// name is a path in the path box, and none of them reaches Qt, which would
// take the style, the platform plug-in or a folder to load plug-ins from out
// of them, and drop them without a word. Qt's plug-in log (QT_DEBUG_PLUGINS)
// names every folder it searches.
TEST(ProgramStartTest, EveryArgumentIsAPathAndNoneAnOptionForQt) {
  ProgramHarness program;
  const std::filesystem::path start = program.StartFolder();
  const Environment pluginLog{{"QT_DEBUG_PLUGINS", "1"}};
  const ProgramReport plain = program.Run({}, pluginLog);
  ASSERT_EQ(plain.exitCode, 0) << plain.errors;
  EXPECT_EQ(plain.window.value(QStringLiteral("platform")), QStringLiteral("offscreen"));
  const std::string pluginFile = plain.window.value(QStringLiteral("platformPlugin")).toStdString();
  ASSERT_FALSE(pluginFile.empty()) << plain.errors;
  // A folder holding a working copy of the platform plug-in in use.
  std::filesystem::create_directory(start / "plugin-folder");
  std::filesystem::copy_file(pluginFile, start / "plugin-folder" / std::filesystem::path(pluginFile).filename());
  for (const char* name : {"-style", "windows", "x", "-platform", "minimal", "-platformpluginpath", "-", "--",
                           "caf\xe9.txt"}) {
    WriteBytes((start / name).string(), {});
  }

  const QString latin1Name = QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".txt");
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<QString> shown;
  } cases[] = {
      {"a style and another file", {"-style", "windows", "x"}, {"-style", "windows", "x"}},
      {"a platform", {"-platform", "minimal"}, {"-platform", "minimal"}},
      {"a plug-in folder", {"-platformpluginpath", "plugin-folder"}, {"-platformpluginpath", "plugin-folder"}},
      {"a plug-in folder and a platform that do not exist",
       {"-platformpluginpath", "/nonexistent", "-platform", "nonexistent"},
       {"-platformpluginpath", "/nonexistent", "-platform", "nonexistent"}},
      {"a lone double dash", {"--"}, {"--"}},
      {"dashes and a name that is not UTF-8", {"-", "--", "caf\xe9.txt"}, {"-", "--", latin1Name}},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.what);
    const ProgramReport run = program.Run(item.arguments, pluginLog);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.window.value(QStringLiteral("pathBox")), PathsInBox(start, item.shown));
    for (const char* unchanged : {"platform", "style", "platformPlugin"}) {
      const QString key = QString::fromLatin1(unchanged);
      EXPECT_EQ(run.window.value(key), plain.window.value(key)) << unchanged;
    }
    for (const char* folder : {"plugin-folder", "/nonexistent"}) {
      EXPECT_EQ(run.errors.find(folder), std::string::npos) << "plug-ins searched in " << folder;
    }
  }
}

}  // namespace
}  // namespace zorvanel::testing
