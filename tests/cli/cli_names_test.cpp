// File names made to pass for zorvanel-cli's own words or to drive the
// terminal: whatever a file is called, its name reaches standard error
// escaped, inside the one line that reports it, and never as raw control
// bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli_folder.h"

namespace zorvanel {
namespace {

using testing::CliFolder;
using testing::CliRun;

struct HostileName {
  std::string name;   // as the file is called
  std::string shown;  // as standard error shows it
};

const std::vector<HostileName>& HostileNames() {
  static const std::vector<HostileName> names = {
      {"new\nline: 创建加密文件“fake”成功！", "new\\u{a}line: 创建加密文件“fake”成功！"},
      {"\x1b[31mred.txt", "\\u{1b}[31mred.txt"},
      {"rtl\xe2\x80\xaetxt.exe", "rtl\\u{202e}txt.exe"},
      {"stray\xff\\.txt", "stray\\xff\\\\.txt"},
  };
  return names;
}

CliRun RunWith(const CliFolder& folder, std::vector<std::string> arguments) {
  return testing::RunCli(arguments, folder.path());
}

// Every line feed on standard error ends one of the tool's own lines, and no
// escape byte or bidi control of a name got through.
void ExpectOnlyOwnLines(const std::string& standardError, std::size_t lines) {
  EXPECT_EQ(static_cast<std::size_t>(std::count(standardError.begin(), standardError.end(), '\n')), lines);
  EXPECT_EQ(standardError.find('\x1b'), std::string::npos);
  EXPECT_EQ(standardError.find("\xe2\x80\xae"), std::string::npos);
}

TEST(CliNamesTest, OneFileRunsShowTheTargetEscaped) {
  for (const HostileName& hostile : HostileNames()) {
    SCOPED_TRACE(hostile.shown);
    CliFolder folder;
    folder.Write("pw", "secret kx7mpq\n");
    folder.Write(hostile.name, "content of a file with a hostile name");

    const CliRun encrypted = RunWith(folder, {"encrypt", "-p", "pw", "--", hostile.name});
    EXPECT_EQ(encrypted.exitCode, 0);
    EXPECT_EQ(encrypted.standardError, "创建加密文件“已加密_" + hostile.shown + "”成功！\n");
    ExpectOnlyOwnLines(encrypted.standardError, 1);

    const CliRun decrypted = RunWith(folder, {"decrypt", "-p", "pw", "已加密_" + hostile.name, hostile.name + ".back"});
    EXPECT_EQ(decrypted.exitCode, 0);
    EXPECT_EQ(decrypted.standardError, "创建解密文件“" + hostile.shown + ".back”成功！\n");
    ExpectOnlyOwnLines(decrypted.standardError, 1);
    EXPECT_EQ(folder.Read(hostile.name + ".back"), folder.Read(hostile.name));
  }
}

TEST(CliNamesTest, RunsOverManyFilesShowSourcesAndTargetsEscaped) {
  CliFolder folder;
  folder.Write("pw", "secret kx7mpq\n");
  folder.Write("wrongpw", "Secret\n");
  std::vector<std::string> encrypt = {"encrypt", "-p", "pw", "-t", "enc", "missing\x1b[2J.txt"};
  std::vector<std::string> verify = {"verify", "-p", "wrongpw"};
  std::string encryptLines = "missing\\u{1b}[2J.txt: 指定文件不存在！\n";
  std::string verifyLines;
  for (const HostileName& hostile : HostileNames()) {
    folder.Write(hostile.name, "content of " + hostile.shown);
    encrypt.push_back(hostile.name);
    verify.push_back("enc/已加密_" + hostile.name);
    encryptLines += hostile.shown + ": 创建加密文件“enc/已加密_" + hostile.shown + "”成功！\n";
    verifyLines += "enc/已加密_" + hostile.shown + ": 不正确的密码！\n";
  }
  const std::size_t count = HostileNames().size();

  const CliRun encrypted = RunWith(folder, encrypt);
  EXPECT_EQ(encrypted.exitCode, 2);
  EXPECT_EQ(encrypted.standardError, encryptLines + "完成 " + std::to_string(count) + " 个，失败 1 个\n");
  ExpectOnlyOwnLines(encrypted.standardError, count + 2);

  const CliRun verified = RunWith(folder, verify);
  EXPECT_EQ(verified.exitCode, 4);
  EXPECT_EQ(verified.standardError, verifyLines + "完成 0 个，失败 " + std::to_string(count) + " 个\n");
  ExpectOnlyOwnLines(verified.standardError, count + 1);
}

}  // namespace
}  // namespace zorvanel
