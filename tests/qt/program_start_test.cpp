// The real zorvanel started as a process: what its arguments and its
// environment do to the window, and where it keeps the remembered password.
#include <QSettings>
#include <filesystem>
#include <optional>

#include "password/password_cipher.h"
#include "password/password_store.h"
#include "platform/text_codec.h"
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

// The XDG base-directory rules: a relative $XDG_CONFIG_HOME is invalid and
// ignored. Start-up moves to the program's folder, so taken as it stands it
// would put the password beside the program.
TEST(ProgramStartTest, TheRememberedPasswordIsKeptUnderAnAbsoluteConfigurationFolderOnly) {
  const QString password = QStringLiteral("记住 pw");
  const struct {
    const char* what;
    std::optional<std::string> configHome;  // one starting with / lies in the test's root
    std::filesystem::path store;            // relative to the test's root
  } cases[] = {
      {"not set", std::nullopt, "home/.config/zorvanel/zorvanel.conf"},
      {"empty", "", "home/.config/zorvanel/zorvanel.conf"},
      {"relative", "settings", "home/.config/zorvanel/zorvanel.conf"},
      {"relative, dotted", "./.config", "home/.config/zorvanel/zorvanel.conf"},
      {"absolute", "/elsewhere", "elsewhere/zorvanel/zorvanel.conf"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.what);
    ProgramHarness program;
    Environment environment;
    if (item.configHome) {
      const bool absolute = item.configHome->starts_with('/');
      environment.emplace_back("XDG_CONFIG_HOME",
                               absolute ? program.Root().string() + *item.configHome : *item.configHome);
    }
    Environment remembering = environment;
    remembering.emplace_back("ZORVANEL_PROBE_REMEMBER", password.toStdString());

    const ProgramReport remembered = program.Run({}, remembering);
    ASSERT_EQ(remembered.exitCode, 0) << remembered.errors;
    const std::filesystem::path store = program.Root() / item.store;
    const QSettings settings(Utf8(store.string()), QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("software/qoxtv/password")).toString().toStdString(),
              PasswordCipher::encrypt(*Utf8ToCp936(password.toStdString()), PasswordKeyText));
    EXPECT_EQ(NamesIn(program.ProgramFolder()), std::vector<std::string>{"zorvanel"}) << "beside the program";
    EXPECT_EQ(NamesIn(program.StartFolder()), std::vector<std::string>{}) << "in the start folder";

    const ProgramReport restored = program.Run({}, environment);
    ASSERT_EQ(restored.exitCode, 0) << restored.errors;
    EXPECT_EQ(restored.window.value(QStringLiteral("passwordBox")), password);
  }
}

}  // namespace
}  // namespace zorvanel::testing
