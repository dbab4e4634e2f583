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

#include "cli_shell.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::ChildResult;
using testing::TempFolder;

constexpr int kTargetProblem = 6;
constexpr int kContentTampered = 5;
constexpr int kBadInput = 1;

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

using CliStreamsTest = testing::CliShellTest;
using testing::ReadAll;
using testing::WriteAll;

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

// A stream that is the very file at the other end is refused before anything
// is read or written, as cat refuses its output as its input: a TARGET that
// is standard input (also through a link) would replace what is being read,
// and standard output appended to SOURCE would be read back as it grows.
TEST_F(CliStreamsTest, AStreamThatIsTheFileAtTheOtherEndIsRefused) {
  const std::string content = testing::PatternText(70000, 9);
  WriteAll(folder.File("x"), content);
  ASSERT_EQ(Shell("\"$Z\" encrypt -q -p pw x x.enc").exitCode, 0);
  const std::string encrypted = ReadAll(folder.File("x.enc"));
  std::filesystem::create_symlink("x", folder.File("link"));
  const char* const commandLines[] = {
      "\"$Z\" encrypt -f -p pw - x < x",
      "\"$Z\" encrypt -p pw - x < x",
      "\"$Z\" encrypt -f -p pw - link < x",
      "\"$Z\" decrypt -f -p pw - x.enc < x.enc",
      "\"$Z\" encrypt -p pw x - >> x",
      "\"$Z\" decrypt -p pw x.enc - >> x.enc",
      "\"$Z\" encrypt -p pw - - < x >> x",
      "\"$Z\" decrypt -p pw - - < x.enc 1<> x.enc",
  };
  for (const char* commandLine : commandLines) {
    SCOPED_TRACE(commandLine);
    const ChildResult run = Shell(commandLine);
    EXPECT_EQ(run.exitCode, kBadInput);
    EXPECT_EQ(run.standardError, "目标文件不能是源文件！\n");
    EXPECT_TRUE(ReadAll(folder.File("x")) == content);
    EXPECT_TRUE(ReadAll(folder.File("x.enc")) == encrypted);
  }
  // Another file on either side is fine.
  EXPECT_EQ(Shell("\"$Z\" encrypt -f -q -p pw - y < x").exitCode, 0);
  EXPECT_EQ(Shell("\"$Z\" decrypt -p pw x.enc - >> y").exitCode, 0);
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

// Nothing has to wait when verifying standard input or decrypting it into a
// file: the input is checked as it is read (into a staged TARGET), so the
// spool folder is never touched, whether it is smaller than the input
// (a 256 KiB tmpfs, in a mount namespace of its own), missing or a file.
TEST_F(CliStreamsTest, VerifyingAndDecryptingIntoAFileNeedNoSpool) {
  const std::string content = testing::PatternText(2 << 20, 13);
  WriteAll(folder.File("x"), content);
  ASSERT_EQ(Shell("\"$Z\" encrypt -q -p pw x x.enc").exitCode, 0);
  struct Spool {
    const char* name;
    const char* shell;  // unshare -m for a mount of its own
    const char* setUp;  // makes $TMPDIR what the row says, or exits 90 when it cannot
  };
  const Spool spools[] = {
      {"smaller than the input", "unshare -m /bin/bash", "mount -t tmpfs -o size=256k tmpfs \"$TMPDIR\" || exit 90"},
      {"missing", "/bin/bash", "export TMPDIR=\"$ZF/nothing\""},
      {"a file", "/bin/bash", "export TMPDIR=\"$ZF/x\""},
  };
  for (const Spool& spool : spools) {
    SCOPED_TRACE(spool.name);
    std::filesystem::remove(folder.File("back"));
    const ChildResult run = Shell(
        std::string(spool.shell) + " -c '" + spool.setUp +
        "; \"$Z\" verify -p pw - < x.enc || exit $?; \"$Z\" decrypt -p pw - back < x.enc || exit $?; "
        "cat x.enc | \"$Z\" verify -q -p pw -'");
    if (run.exitCode == 90 || run.standardError.starts_with("unshare")) {
      GTEST_SKIP() << "no mount namespace or tmpfs here: " << run.standardError;
    }
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "校验通过！\n创建解密文件“back”成功！\n");
    EXPECT_TRUE(ReadAll(folder.File("back")) == content);
  }
  EXPECT_TRUE(SpoolNames().empty());
}

// A stream read once is judged exactly as the same bytes in a file: cut in
// every field, with bytes after the content, with its length word changed
// (enciphered, so changed by the difference), and an empty content whose
// length word promises bytes that are not there (the format reads that as
// empty) or are.
TEST_F(CliStreamsTest, AStreamIsJudgedAsTheSameBytesInAFile) {
  WriteAll(folder.File("x"), testing::PatternText(5000, 15));
  WriteAll(folder.File("empty"), "");
  ASSERT_EQ(Shell("\"$Z\" encrypt -q -p pw x x.enc && \"$Z\" encrypt -q -p pw empty empty.enc").exitCode, 0);
  const std::string encrypted = ReadAll(folder.File("x.enc"));
  const std::string emptyEncrypted = ReadAll(folder.File("empty.enc"));
  // The length word at 68 holds stored ^ key; the key is stored ^ plain.
  const auto withLength = [](std::string bytes, std::uint32_t plain, std::uint32_t wanted) {
    for (int at = 0; at < 4; ++at) {
      bytes[68 + at] = static_cast<char>(bytes[68 + at] ^ static_cast<char>(((plain ^ wanted) >> (8 * at)) & 0xffU));
    }
    return bytes;
  };
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::size_t cut : {0, 3, 4, 20, 36, 50, 68, 70, 72, 100, 4000}) {
    files.emplace_back("cut at " + std::to_string(cut), encrypted.substr(0, cut));
  }
  files.emplace_back("cut one byte short", encrypted.substr(0, encrypted.size() - 1));
  files.emplace_back("bytes after the content", encrypted + "after");
  files.emplace_back("length one more", withLength(encrypted, 5000, 5001));
  files.emplace_back("length one less", withLength(encrypted, 5000, 4999));
  files.emplace_back("length negative", withLength(encrypted, 5000, 0xffffffffU));
  files.emplace_back("empty content promising 5 bytes", withLength(emptyEncrypted, 0, 5));
  files.emplace_back("empty content promising 5 bytes, there", withLength(emptyEncrypted, 0, 5) + "12345");
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    WriteAll(folder.File("case.enc"), bytes);
    std::filesystem::remove(folder.File("from-file"));
    std::filesystem::remove(folder.File("from-stream"));
    const ChildResult asFile = Shell("\"$Z\" decrypt -q -p pw case.enc from-file");
    const ChildResult verified = Shell("\"$Z\" verify -q -p pw - < case.enc");
    const ChildResult decrypted = Shell("cat case.enc | \"$Z\" decrypt -q -p pw - from-stream");
    EXPECT_EQ(verified.exitCode, asFile.exitCode);
    EXPECT_EQ(verified.standardError, asFile.standardError);
    EXPECT_EQ(decrypted.exitCode, asFile.exitCode);
    EXPECT_EQ(decrypted.standardError, asFile.standardError);
    EXPECT_EQ(std::filesystem::exists(folder.File("from-stream")), asFile.exitCode == 0);
    EXPECT_TRUE(ReadAll(folder.File("from-stream")) == ReadAll(folder.File("from-file")));
  }
}

// A stream that must wait (to standard output) needs the spool; one that
// cannot be made says why: its folder missing, a file, or not writable (as
// root, who writes where mode bits forbid it, a read-only mount, in a mount
// namespace of its own). Its lack of room is told above.
TEST_F(CliStreamsTest, ASpoolThatCannotBeMadeSaysWhy) {
  WriteAll(folder.File("x"), testing::PatternText(100000, 14));
  ASSERT_EQ(Shell("\"$Z\" encrypt -q -p pw x x.enc").exitCode, 0);
  const bool root = ::geteuid() == 0;
  struct Spool {
    const char* name;
    std::string setUp;
    const char* message;
  };
  const Spool spools[] = {
      {"missing", "export TMPDIR=\"$ZF/nothing\"", "临时文件夹不存在，无法暂存数据！\n"},
      {"a file", "export TMPDIR=\"$ZF/x\"", "临时文件夹不是文件夹，无法暂存数据！\n"},
      {"not writable",
       root ? "mount -t tmpfs -o ro,size=64k tmpfs \"$TMPDIR\" || exit 90" : "chmod 555 \"$TMPDIR\"",
       "临时文件夹不可写，无法暂存数据！\n"},
  };
  const char* const commandLines[] = {
      "\"$Z\" encrypt -p pw - - < x > out",
      "\"$Z\" decrypt -p pw - - < x.enc > out",
      "\"$Z\" encrypt -p pw x - > out",
      "\"$Z\" decrypt -p pw x.enc - > out",
  };
  for (const Spool& spool : spools) {
    for (const char* commandLine : commandLines) {
      SCOPED_TRACE(std::string(spool.name) + ": " + commandLine);
      const ChildResult run =
          Shell((root ? "unshare -m /bin/bash -c '" : "/bin/bash -c '") + spool.setUp + "; " + commandLine +
                "; code=$?; chmod 755 \"$TMPDIR\" 2>/dev/null; exit $code'");
      if (run.exitCode == 90 || run.standardError.starts_with("unshare")) {
        GTEST_SKIP() << "no mount namespace or tmpfs here, and mode bits do not stop root: " << run.standardError;
      }
      EXPECT_EQ(run.exitCode, kTargetProblem);
      EXPECT_EQ(run.standardError, spool.message);
      EXPECT_EQ(ReadAll(folder.File("out")), "");
    }
  }
  EXPECT_TRUE(SpoolNames().empty());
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
