// zorvanel-cli speaks the language the environment chooses: its messages,
// prompts, help, batch lines and summary. The exit codes and every byte
// written are the same in every language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_folder.h"

namespace zorvanel {
namespace {

using testing::CliFolder;
using testing::CliRun;
using testing::LanguageVariables;
using testing::RunCli;
using testing::RunCliOnTerminal;
using testing::SplitAtSpaces;
using testing::TerminalRun;

enum class Speaks { Chinese, English };

struct EnvironmentCase {
  const char* name;
  LanguageVariables variables;
  Speaks expected;
};

// These cases fix a precedence for choosing the language. ZORVANEL_LANGUAGE wins over everything,
// then LC_ALL over LC_MESSAGES over LANG, and LANGUAGE's first entry wins over LANG. An empty
// value is skipped, and with no variables the tool speaks English. For example,
// AllChineseOverMessages has LC_ALL=zh_CN.UTF-8 beat LC_MESSAGES=C, giving Chinese.
const EnvironmentCase kEnvironments[] = {
    {"NoLanguageVariables", {}, Speaks::English},
    {"LangEnglish", {{"LANG", "en_US.UTF-8"}}, Speaks::English},
    {"LangC", {{"LANG", "C"}}, Speaks::English},
    {"LangChinese", {{"LANG", "zh_CN.UTF-8"}}, Speaks::Chinese},
    {"LangTaiwan", {{"LANG", "zh_TW.UTF-8"}}, Speaks::Chinese},
    {"AllOverMessagesAndLang", {{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "zh_CN.UTF-8"}},
     Speaks::English},
    {"AllChineseOverMessages", {{"LC_ALL", "zh_CN.UTF-8"}, {"LC_MESSAGES", "C"}}, Speaks::Chinese},
    {"MessagesOverLang", {{"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "C"}}, Speaks::Chinese},
    {"MessagesEnglishOverLang", {{"LC_MESSAGES", "C"}, {"LANG", "zh_CN.UTF-8"}}, Speaks::English},
    {"EmptyAllSkipped", {{"LC_ALL", ""}, {"LANG", "zh_CN.UTF-8"}}, Speaks::Chinese},
    {"LanguageListFirstEntry", {{"LANGUAGE", "zh_CN:en"}, {"LANG", "C"}}, Speaks::Chinese},
    {"OwnVariableOverAll", {{"ZORVANEL_LANGUAGE", "en"}, {"LANGUAGE", "zh_CN"}, {"LC_ALL", "zh_CN.UTF-8"}},
     Speaks::English},
    {"OwnVariableChinese", {{"ZORVANEL_LANGUAGE", "zh"}, {"LANG", "C"}}, Speaks::Chinese},
    {"EmptyOwnVariableSkipped", {{"ZORVANEL_LANGUAGE", ""}, {"LANG", "zh_CN.UTF-8"}}, Speaks::Chinese},
};

// The same password in both files: a Chinese one, meant the same in every locale.
void MakeSources(const CliFolder& folder) {
  folder.Write("pw", "\xe5\xaf\x86\xe7\xa0\x81 password kx7mpq\n");
  folder.Write("a.txt", "first file\n");
  folder.Write("b.txt", "second file\n");
}

// Each test gets a fresh CliFolder holding pw, a.txt and b.txt from SetUp, so files a test writes
// (a.enc, wrong, out/) never reach another test or another environment case.
class CliLanguageTest : public ::testing::TestWithParam<EnvironmentCase> {
 protected:
  void SetUp() override { MakeSources(folder); }

  // The command line is split at spaces, so no argument here can contain a space. The tool runs in
  // the folder with only this case's language variables.
  [[nodiscard]] CliRun Run(const std::string& commandLine) const {
    return RunCli(SplitAtSpaces(commandLine), folder.path(), {}, GetParam().variables);
  }
  // Picks which expected text a check compares against. The exit codes and file bytes are checked
  // the same way for both languages.
  [[nodiscard]] bool English() const { return GetParam().expected == Speaks::English; }

  CliFolder folder;
};

// The exit codes are fixed across languages: 2 for a missing source, 0 for success and 4 for a
// wrong password. Only the standard error text changes.
TEST_P(CliLanguageTest, MessagesAreInTheChosenLanguageWithTheSameExitCode) {
  const CliRun missing = Run("encrypt -p pw missing.txt out.enc");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.standardError,
            English() ? "The file \"missing.txt\" does not exist!\n" : "指定文件“missing.txt”不存在！\n");

  const CliRun encrypted = Run("encrypt -p pw a.txt a.enc");
  EXPECT_EQ(encrypted.exitCode, 0);
  EXPECT_EQ(encrypted.standardError,
            English() ? "Created the encrypted file \"a.enc\"!\n" : "创建加密文件“a.enc”成功！\n");

  // Holds a password other than pw's, so decrypting a.enc with it must fail as a wrong password
  // rather than as a missing or bad file.
  folder.Write("wrong", "another password\n");
  const CliRun wrong = Run("decrypt -p wrong a.enc back.txt");
  EXPECT_EQ(wrong.exitCode, 4);
  EXPECT_EQ(wrong.standardError, English() ? "Wrong password!\n" : "不正确的密码！\n");
}

// The arguments give a.txt before missing.txt, yet the expected lines put missing.txt's line first
// and the summary last. One failure out of two makes the exit code 2. The output prefix "已加密_" is
// the same in both languages.
TEST_P(CliLanguageTest, BatchLinesAndSummaryAreInTheChosenLanguage) {
  const CliRun batch = Run("encrypt -p pw -t out a.txt missing.txt");
  EXPECT_EQ(batch.exitCode, 2);
  EXPECT_EQ(batch.standardError, English() ? "missing.txt: The file does not exist!\n"
                                             "a.txt: Created the encrypted file \"out/已加密_a.txt\"!\n"
                                             "1 done, 1 failed\n"
                                           : "missing.txt: 指定文件不存在！\n"
                                             "a.txt: 创建加密文件“out/已加密_a.txt”成功！\n"
                                             "完成 1 个，失败 1 个\n");
}

// The help text is in the chosen language, names the same prefixes in every
// one, and breaks its lines for a terminal.
TEST_P(CliLanguageTest, HelpIsInTheChosenLanguage) {
  const std::string heading = English() ? "Usage:\n" : "用法：\n";
  const CliRun help = Run("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.standardOutput.starts_with(heading)) << help.standardOutput;
  EXPECT_NE(help.standardOutput.find(English() ? "Exit codes:\n" : "退出码：\n"), std::string::npos);
  // The English help breaks its line before "or", while the Chinese text keeps both prefixes on
  // one line. The prefixes themselves are identical in both languages.
  const std::string prefixes = English() ? "\"已加密_\" (encrypt)\nor \"已解密_\" (decrypt)" : "“已加密_”（encrypt）或“已解密_”（decrypt）";
  EXPECT_NE(help.standardOutput.find(prefixes), std::string::npos) << help.standardOutput;
  // Line breaks in the help must be bare line feeds.
  EXPECT_EQ(help.standardOutput.find('\r'), std::string::npos);

  const CliRun unknown = Run("shred a.txt");
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_EQ(unknown.standardError, English() ? "zorvanel-cli: unknown command shred; see --help\n"
                                             : "zorvanel-cli: 未知命令 shred，请见 --help\n");
  const CliRun usage = Run("encrypt");
  EXPECT_EQ(usage.exitCode, 1);
  // A missing source prints its own line in English in both cases, then a blank line, then the
  // help starting at the chosen heading.
  EXPECT_TRUE(usage.standardError.starts_with("zorvanel-cli: no source file given\n\n" + heading))
      << usage.standardError;
}

// A password file means the same password in every locale: the encrypted
// bytes are those made under the Chinese pin, and each opens the other's.
TEST_P(CliLanguageTest, PasswordFileWritesTheSameBytes) {
  // pinned.enc is made without this case's variables and chosen.enc with them. Requiring equal
  // bytes shows the language choice does not touch what is written. Decrypting pinned.enc under
  // the case's variables then shows the reverse direction.
  ASSERT_EQ(RunCli(SplitAtSpaces("encrypt -p pw a.txt pinned.enc"), folder.path()).exitCode, 0);
  ASSERT_EQ(Run("encrypt -p pw a.txt chosen.enc").exitCode, 0);
  EXPECT_EQ(folder.Read("chosen.enc"), folder.Read("pinned.enc"));
  EXPECT_EQ(Run("decrypt -q -p pw pinned.enc back.txt").exitCode, 0);
  EXPECT_EQ(folder.Read("back.txt"), folder.Read("a.txt"));
}

// Each case's name becomes the test's suffix, e.g.
// Environments/CliLanguageTest.HelpIsInTheChosenLanguage/LangC. The names must stay unique and
// made only of letters and digits.
INSTANTIATE_TEST_SUITE_P(Environments, CliLanguageTest, ::testing::ValuesIn(kEnvironments),
                         [](const auto& info) { return std::string(info.param.name); });

struct PromptCase {
  const char* name;
  LanguageVariables variables;
  const char* passwordPrompt;
  const char* confirmPrompt;
  const char* success;
};

// Each prompt and the success text need only appear somewhere on the captured screen. Echo and
// terminal control bytes around them do not break the match.
const PromptCase kPrompts[] = {
    {"NoLanguageVariables", {}, "Password: ", "Password again: ", "Created the encrypted file \"report.enc\"!"},
    {"LangEnglish", {{"LANG", "en_US.UTF-8"}}, "Password: ", "Password again: ",
     "Created the encrypted file \"report.enc\"!"},
    {"LangC", {{"LANG", "C"}}, "Password: ", "Password again: ", "Created the encrypted file \"report.enc\"!"},
    {"LangChinese", {{"LANG", "zh_CN.UTF-8"}}, "密码：", "确认：", "创建加密文件“report.enc”成功！"},
    {"AllOverLang", {{"LC_ALL", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "密码：", "确认：",
     "创建加密文件“report.enc”成功！"},
    {"OwnVariableOverAll", {{"ZORVANEL_LANGUAGE", "en"}, {"LC_ALL", "zh_CN.UTF-8"}}, "Password: ", "Password again: ",
     "Created the encrypted file \"report.enc\"!"},
};

class CliPromptLanguageTest : public ::testing::TestWithParam<PromptCase> {};

// The two typed lines answer the password prompt and its confirmation. The final verify uses pw,
// which holds the same password, so it passes only if the typed text is what encrypted report.enc.
TEST_P(CliPromptLanguageTest, AsksForThePasswordInTheChosenLanguage) {
  CliFolder folder;
  folder.Write("report.txt", "the content");
  folder.Write("pw", "open sesame\n");

  const TerminalRun run = RunCliOnTerminal(SplitAtSpaces("encrypt report.txt report.enc"), folder.path(),
                                           {"open sesame", "open sesame"}, GetParam().variables);

  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.screen.find(GetParam().passwordPrompt), std::string::npos) << run.screen;
  EXPECT_NE(run.screen.find(GetParam().confirmPrompt), std::string::npos) << run.screen;
  EXPECT_NE(run.screen.find(GetParam().success), std::string::npos) << run.screen;
  // folder.Run passes none of this case's variables, so the verify does not depend on the language
  // being tested.
  EXPECT_EQ(folder.Run("verify -p pw report.enc").exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Environments, CliPromptLanguageTest, ::testing::ValuesIn(kPrompts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvanel
