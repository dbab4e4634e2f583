// zorvanel-cli with "-" for standard input and output, in real shell
// pipelines: round trips with tar and cat, nothing on standard output from a
// stream that fails its checks, the spool (no name at any moment, gone when
// the process is killed, a clean failure when its folder is full), no plain
// byte written to any file but the output, and the 2 GB limit on
// streams (cli_long_stream_test, a longer test).
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::ChildResult;
using testing::TempFolder;

constexpr int kTargetProblem = 6;
constexpr int kContentTampered = 5;
constexpr int kBadInput = 1;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// strace -xx writes every byte as \xNN, the paths of descriptors too.
std::string FromStraceHex(const std::string& text) {
  std::string bytes;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.compare(at, 2, "\\x") == 0 && at + 3 < text.size()) {
      bytes += static_cast<char>(std::stoi(text.substr(at + 2, 2), nullptr, 16));
      at += 3;
    } else {
      bytes += text[at];
    }
  }
  return bytes;
}

class CliStreamsTest : public ::testing::Test {
 protected:
  TempFolder folder;
  const std::string spoolFolder = folder.File("spool");

  void SetUp() override {
    std::filesystem::create_directory(spoolFolder);
    WriteAll(folder.File("pw"), "secret kx7mpq\n");
  }

  // Runs a bash script in the folder with pipefail on; "$Z" is zorvanel-cli
  // and TMPDIR is the spool folder. Arguments after the script are $1, $2...
  [[nodiscard]] ChildResult Shell(const std::string& script, const std::vector<std::string>& arguments = {},
                                  const std::string& input = {}) const {
    std::vector<std::string> argv{"/bin/bash", "-c",
                                  "set -o pipefail; cd \"$ZF\" || exit 99; export TMPDIR=\"$ZS\"; " + script, "bash"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const std::string where = folder.path().string();
    return testing::RunProgram(argv, input, [this, where] {
      ::setenv("Z", ZORVANEL_CLI_PATH, 1);
      ::setenv("ZF", where.c_str(), 1);
      ::setenv("ZS", spoolFolder.c_str(), 1);
      ::setenv("ZORVANEL_LANGUAGE", "zh", 1);
    });
  }

  [[nodiscard]] std::vector<std::string> SpoolNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(spoolFolder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(CliStreamsTest, TarThroughEncryptAndBackGivesTheSameTree) {
  std::filesystem::create_directories(folder.File("tree/inner"));
  WriteAll(folder.File("tree/a.txt"), testing::PatternText(5000, 1));
  WriteAll(folder.File("tree/inner/b.bin"), testing::PatternText(1 << 20, 2));

  const ChildResult packed = Shell("tar cf - tree | \"$Z\" encrypt -p pw - tree.tar.enc");
  EXPECT_EQ(packed.exitCode, 0) << packed.standardError;
  EXPECT_EQ(packed.standardError, "创建加密文件“tree.tar.enc”成功！\n");
  EXPECT_EQ(packed.standardOutput, "");

  const ChildResult unpacked =
      Shell("mkdir back && \"$Z\" decrypt -p pw tree.tar.enc - | tar xf - -C back");
  EXPECT_EQ(unpacked.exitCode, 0) << unpacked.standardError;
  EXPECT_EQ(unpacked.standardError, "");  // no success line for standard output
  EXPECT_EQ(ReadAll(folder.File("back/tree/a.txt")), ReadAll(folder.File("tree/a.txt")));
  EXPECT_EQ(ReadAll(folder.File("back/tree/inner/b.bin")), ReadAll(folder.File("tree/inner/b.bin")));
  EXPECT_TRUE(SpoolNames().empty());
}

TEST_F(CliStreamsTest, AFileEncryptedToStandardOutputIsTheFileEncryptedToAName) {
  WriteAll(folder.File("dir.tar"), testing::PatternText(3 << 20, 3));
  const ChildResult piped = Shell("\"$Z\" encrypt -p pw dir.tar - > piped.enc");
  EXPECT_EQ(piped.exitCode, 0) << piped.standardError;
  EXPECT_EQ(piped.standardError, "");
  ASSERT_EQ(Shell("\"$Z\" encrypt -q -p pw dir.tar named.enc").exitCode, 0);
  EXPECT_EQ(ReadAll(folder.File("piped.enc")), ReadAll(folder.File("named.enc")));

  const ChildResult back = Shell("\"$Z\" decrypt -q -p pw - back.tar < piped.enc");
  EXPECT_EQ(back.exitCode, 0) << back.standardError;
  EXPECT_EQ(ReadAll(folder.File("back.tar")), ReadAll(folder.File("dir.tar")));
}

TEST_F(CliStreamsTest, CatThroughEncryptAndDecryptComparesEqual) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096 - 72}, std::size_t{5 << 20}}) {
    SCOPED_TRACE(size);
    WriteAll(folder.File("x"), testing::PatternText(size, 4));
    const ChildResult run = Shell("cat x | \"$Z\" encrypt -p pw - - | \"$Z\" decrypt -p pw - - | cmp - x");
    EXPECT_EQ(run.exitCode, 0) << run.standardError << run.standardOutput;
    EXPECT_EQ(run.standardError, "");
  }
  EXPECT_TRUE(SpoolNames().empty());
}

TEST_F(CliStreamsTest, VerifyOfStandardInputChecksWithoutWriting) {
  WriteAll(folder.File("x"), testing::PatternText(10000, 5));
  ASSERT_EQ(Shell("\"$Z\" encrypt -q -p pw x x.enc").exitCode, 0);
  const ChildResult good = Shell("\"$Z\" verify -p pw - < x.enc");
  EXPECT_EQ(good.exitCode, 0);
  EXPECT_EQ(good.standardError, "校验通过！\n");
  EXPECT_EQ(good.standardOutput, "");
}

TEST_F(CliStreamsTest, ATamperedStreamPutsNothingOnStandardOutput) {
  const std::string content = testing::PatternText(3 << 20, 6);
  WriteAll(folder.File("x"), content);
  ASSERT_EQ(Shell("\"$Z\" encrypt -q -p pw x x.enc").exitCode, 0);
  std::string encrypted = ReadAll(folder.File("x.enc"));
  encrypted[encrypted.size() - 10] ^= 0x40;  // in the last chunk: every earlier chunk deciphers well
  WriteAll(folder.File("bad.enc"), encrypted);

  for (const char* commandLine : {"\"$Z\" decrypt -p pw - - < bad.enc", "\"$Z\" decrypt -p pw bad.enc -",
                                  "cat bad.enc | \"$Z\" decrypt -p pw - -"}) {
    SCOPED_TRACE(commandLine);
    const ChildResult run = Shell(commandLine);
    EXPECT_EQ(run.exitCode, kContentTampered);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(run.standardError, "文件已经被非法篡改！\n");
  }
  EXPECT_TRUE(SpoolNames().empty());
}

TEST_F(CliStreamsTest, StandardStreamsAreRefusedWhereTheyCannotWork) {
  WriteAll(folder.File("x"), "plain");
  struct Case {
    const char* commandLine;
    int exitCode;
    const char* errorStart;
  };
  const Case cases[] = {
      {"\"$Z\" encrypt -p pw - < x", kBadInput, "zorvanel-cli: SOURCE - needs a TARGET"},
      {"\"$Z\" decrypt -p pw - < x", kBadInput, "zorvanel-cli: SOURCE - needs a TARGET"},
      {"\"$Z\" encrypt -p - - out < x", kBadInput, "zorvanel-cli: SOURCE - reads standard input"},
      {"\"$Z\" encrypt -p pw -t d - < x", kBadInput, "zorvanel-cli: - (standard input) works with one SOURCE"},
      {"\"$Z\" verify -p pw x - < x", kBadInput, "zorvanel-cli: - (standard input) works with one SOURCE"},
      {"\"$Z\" encrypt --remove-source -p pw - out < x", kBadInput, "zorvanel-cli: --remove-source needs a SOURCE"},
      {"\"$Z\" decrypt -p pw - out < x", 3, "指定文件不是加密文件！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    const ChildResult run = Shell(c.commandLine);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.standardError.rfind(c.errorStart, 0), 0u) << run.standardError;
    EXPECT_EQ(run.standardOutput, "");
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"pw", "spool", "x"}));
}

// With the data on standard input, a typed password comes from the terminal
// itself; and standard output on a terminal is refused. script(1) gives the
// run a terminal of its own; the password is typed into it.
TEST_F(CliStreamsTest, TheTerminalGivesThePasswordAndNeverTakesTheContent) {
  if (std::system("script -qec true /dev/null >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) here";
  WriteAll(folder.File("x"), testing::PatternText(10000, 8));
  ASSERT_EQ(Shell("\"$Z\" encrypt -q -p pw x with-file.enc").exitCode, 0);

  const ChildResult typed = Shell(
      "(sleep 1; printf 'secret kx7mpq\\n'; sleep 1; printf 'secret kx7mpq\\n') | "
      "script -qec 'cat x | \"$Z\" encrypt - typed.enc' /dev/null");
  EXPECT_EQ(typed.exitCode, 0);
  EXPECT_NE(typed.standardOutput.find("密码："), std::string::npos);
  EXPECT_NE(typed.standardOutput.find("确认："), std::string::npos);
  EXPECT_EQ(ReadAll(folder.File("typed.enc")), ReadAll(folder.File("with-file.enc")));

  const ChildResult onTerminal = Shell("script -qec '\"$Z\" encrypt -p pw x -' /dev/null");
  EXPECT_EQ(onTerminal.exitCode, kBadInput);
  EXPECT_EQ(onTerminal.standardOutput, "不能把文件内容写到终端！\r\n");
}

// A file really named "-" is reached as "./-"; "-" itself is never a file name.
TEST_F(CliStreamsTest, AFileNamedDashIsReachedAsDotSlashDash) {
  WriteAll(folder.File("-"), "dash content");
  const ChildResult encrypted = Shell("\"$Z\" encrypt -p pw ./- dash.enc");
  EXPECT_EQ(encrypted.exitCode, 0) << encrypted.standardError;
  const ChildResult toStandardOutput = Shell("\"$Z\" decrypt -p pw dash.enc - | cmp - ./-");
  EXPECT_EQ(toStandardOutput.exitCode, 0) << toStandardOutput.standardError;
  EXPECT_EQ(ReadAll(folder.File("-")), "dash content");
}

// The spool has no name while it works: the folder stays empty from the
// first byte to the kill, and a killed run leaves nothing.
TEST_F(CliStreamsTest, TheSpoolIsNeverSeenAndAKilledRunLeavesNoneBehind) {
  for (const char* commandLine : {"\"$Z\" encrypt -p pw - - > out", "\"$Z\" decrypt -p pw - - > out"}) {
    SCOPED_TRACE(commandLine);
    // The input never ends on its own: the run is still spooling when its
    // whole pipeline (a process group of its own) is killed.
    const ChildResult run = Shell(
        std::string("set -m; { head -c 3000000 /dev/zero; sleep 30; } | ") + commandLine +
        " & sleep 1; ls -A \"$TMPDIR\"; for p in $(pgrep -g $(jobs -p) -f \"^$Z\"); do "
        "ls -l /proc/$p/fd | grep -c \"$TMPDIR/.*(deleted)\"; done; kill -9 -- -$(jobs -p); wait; "
        "ls -A \"$TMPDIR\"");
    // One unnamed spool file held open by the one running process, no name before or after.
    EXPECT_EQ(run.standardOutput, "1\n");
    EXPECT_TRUE(SpoolNames().empty());
    EXPECT_EQ(ReadAll(folder.File("out")), "");
  }
}

// A spool folder that fills up: a small tmpfs mounted in a mount namespace of
// its own (needs the right to make one).
TEST_F(CliStreamsTest, AFullSpoolFailsCleanlyWithItsOwnMessage) {
  if (std::system("unshare -m true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespace here";
  WriteAll(folder.File("x"), testing::PatternText(2 << 20, 7));
  ASSERT_EQ(Shell("\"$Z\" encrypt -q -p pw x x.enc").exitCode, 0);
  for (const char* commandLine : {"\"$Z\" encrypt -p pw - - < x > out", "\"$Z\" decrypt -p pw - - < x.enc > out",
                                  "\"$Z\" decrypt -p pw x.enc - > out", "\"$Z\" encrypt -p pw x - > out"}) {
    SCOPED_TRACE(commandLine);
    const ChildResult run = Shell(std::string("unshare -m /bin/bash -c 'mount -t tmpfs -o size=256k tmpfs \"$TMPDIR\" "
                                              "|| exit 90; ") +
                                  commandLine + "; code=$?; ls -A \"$TMPDIR\"; exit $code'");
    if (run.exitCode == 90) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(run.exitCode, kTargetProblem);
    EXPECT_EQ(run.standardError, "临时文件夹空间不足，无法暂存数据！\n");
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(ReadAll(folder.File("out")), "");
  }
}

// Every write of the run as strace sees it, with the file each descriptor
// names: no write that holds plain bytes goes anywhere but the output.
TEST_F(CliStreamsTest, NoPlainByteIsWrittenToAnyFileButTheOutput) {
  if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace cannot run here";
  // A marker that cipher output will not hold by chance, repeated through the content.
  std::string content;
  while (content.size() < (3u << 20)) content += "PLAIN-MARKER-0123456789-PLAIN-MARKER-abcdefghij-PLAIN-MARKER\n";
  WriteAll(folder.File("x"), content);
  ASSERT_EQ(Shell("\"$Z\" encrypt -q -p pw x x.enc").exitCode, 0);
  struct Case {
    const char* commandLine;
    const char* output;  // the one file the plain bytes may reach, or "" for none
  };
  const Case cases[] = {
      {"\"$Z\" encrypt -p pw - - < x > out", ""},
      {"\"$Z\" encrypt -p pw - out.enc < x", ""},
      {"\"$Z\" encrypt -p pw x - > out", ""},
      {"\"$Z\" decrypt -p pw - - < x.enc > out", "/out"},
      {"\"$Z\" decrypt -p pw x.enc - > out", "/out"},
      {"\"$Z\" decrypt -p pw - back < x.enc", "/#"},  // the staged output has no name until it is whole
  };
  std::string hexMarker;
  for (const char byte : std::string("PLAIN-MARKER")) {
    static constexpr char kDigits[] = "0123456789abcdef";
    hexMarker += std::string("\\x") + kDigits[(byte >> 4) & 0xf] + kDigits[byte & 0xf];
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    std::filesystem::remove(folder.File("out"));
    std::filesystem::remove(folder.File("out.enc"));
    std::filesystem::remove(folder.File("back"));
    // LeakSanitizer cannot work under ptrace; a sanitized build traces without it.
    const ChildResult run = Shell(std::string("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
                                              "strace -f -y -xx -s 100000000 -e trace=write,pwrite64,writev "
                                              "-e signal=none -o trace ") +
                                  c.commandLine);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    std::ifstream trace(folder.File("trace"));
    std::size_t plainWrites = 0;
    for (std::string line; std::getline(trace, line);) {
      const std::size_t call = line.find("write");
      const std::size_t open = line.find('<', call);
      const std::size_t close = line.find('>', open);
      if (call == std::string::npos || open == std::string::npos || close == std::string::npos) continue;
      if (line.find(hexMarker, close) == std::string::npos) continue;
      ++plainWrites;
      const std::string file = FromStraceHex(line.substr(open + 1, close - open - 1));
      EXPECT_NE(std::string(c.output), "") << "plain bytes written to " << file;
      EXPECT_NE(file.find(folder.path().string() + c.output), std::string::npos) << file;
      EXPECT_EQ(file.find(spoolFolder), std::string::npos) << file;
    }
    if (*c.output != '\0') {
      EXPECT_GT(plainWrites, 0u);
    }
  }
  std::filesystem::remove(folder.File("trace"));
}

}  // namespace
}  // namespace zorvanel
