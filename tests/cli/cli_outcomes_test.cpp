// Every way zorvanel-cli refuses or fails: the exit code, the exact message
// on standard error, and a folder left exactly as it was.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_folder.h"

namespace zorvanel {
namespace {

using testing::CliFolder;
using testing::CliRun;

// One row of the table: the command line run in the folder SetUp made, the exit code it must end
// with, and the exact standard error expected.
struct OutcomeCase {
  // This becomes the gtest name of the instantiated test, so every name must be unique and made
  // only of letters, digits and underscores.
  const char* name;
  const char* commandLine;
  int exitCode;
  const char* message;  // the whole of standard error; nullptr: a usage complaint
};

// The expected codes sort the failures. 1 is for usage, password and target problems, 2 for a
// source that is missing or not a regular file, and 3 for a file without the marker. 4 is for a
// wrong password, 5 for tampering, and 6 for an output that cannot be made. Every path a row names
// is made in SetUp, except the ones meant to be missing and the devices.
constexpr OutcomeCase kOutcomes[] = {
    {"EncryptMissingSource", "encrypt -p pw missing.txt out.enc", 2, "指定文件“missing.txt”不存在！"},
    {"EncryptFolderAsSource", "encrypt -p pw folder out.enc", 2, "“folder”不是普通文件！"},
    {"DecryptMissingSource", "decrypt -p pw missing.enc out.txt", 2, "指定文件“missing.enc”不存在！"},
    {"DecryptFolderAsSource", "decrypt -p pw folder out.txt", 2, "“folder”不是普通文件！"},
    {"EncryptOverExistingDefaultTarget", "encrypt -p pw secret.enc", 1, "目标文件“已加密_secret.enc”已经存在！"},
    {"VerifyMissingSource", "verify -p pw missing.enc", 2, "指定文件“missing.enc”不存在！"},
    {"DecryptOrdinaryFile", "decrypt -p pw plain.txt out.txt", 3, "指定文件不是加密文件！"},
    // No -p and no terminal: the marker is looked at before any password is asked for.
    {"DecryptOrdinaryFileAsksNoPassword", "decrypt plain.txt out.txt", 3, "指定文件不是加密文件！"},
    {"VerifyOrdinaryFileAsksNoPassword", "verify plain.txt", 3, "指定文件不是加密文件！"},
    {"VerifyFileShorterThanMarker", "verify -p pw short.bin", 3, "指定文件不是加密文件！"},
    {"DecryptWrongPassword", "decrypt -p wrongpw secret.enc out.txt", 4, "不正确的密码！"},
    {"VerifyWrongPassword", "verify -p wrongpw secret.enc", 4, "不正确的密码！"},
    {"DecryptTamperedContent", "decrypt -p pw tampered.enc out.txt", 5, "文件已经被非法篡改！"},
    {"VerifyTamperedContent", "verify -p pw tampered.enc", 5, "文件已经被非法篡改！"},
    {"EncryptOverExistingTarget", "encrypt -p pw plain.txt taken.enc", 1, "目标文件“taken.enc”已经存在！"},
    {"DecryptOverExistingTarget", "decrypt -p pw secret.enc taken.enc", 1, "目标文件“taken.enc”已经存在！"},
    {"EncryptOntoItself", "encrypt -f -p pw plain.txt plain.txt", 1, "目标文件不能是源文件！"},
    {"EncryptOntoItselfSpelledOtherwise", "encrypt -f -p pw plain.txt ./folder/../plain.txt", 1,
     "目标文件不能是源文件！"},
    {"DecryptOntoItself", "decrypt -f -p pw secret.enc secret.enc", 1, "目标文件不能是源文件！"},
    {"EncryptPrefixedSourceByDefaultName", "encrypt -f -p pw 已加密_plain.txt", 1, "目标文件不能是源文件！"},
    {"DecryptPrefixedSourceByDefaultName", "decrypt -f -p pw 已解密_plain.txt", 1, "目标文件不能是源文件！"},
    {"EmptyPasswordFile", "encrypt -p emptypw plain.txt out.enc", 1, "请输入密码！"},
    {"PasswordFileWithOnlyALineEnd", "decrypt -p crlfpw secret.enc out.txt", 1, "请输入密码！"},
    {"MissingPasswordFile", "encrypt -p nopw plain.txt out.enc", 1, "读取密码文件“nopw”失败！"},
    {"FolderAsPasswordFile", "decrypt -p folder secret.enc out.txt", 1, "读取密码文件“folder”失败！"},
    {"MissingPasswordFileNamedEscaped", "verify -p no\x1b[2Jpw secret.enc", 1, "读取密码文件“no\\u{1b}[2Jpw”失败！"},
    {"PasswordFileWithOnlyAByteOrderMark", "encrypt -p bompw plain.txt out.enc", 1, "请输入密码！"},
    {"PasswordOutsideCodePage936", "encrypt -p emojipw plain.txt out.enc", 1, "密码含有无法使用的字符！"},
    {"DecryptWithPasswordOutsideCodePage936", "decrypt -p emojipw secret.enc out.txt", 1, "密码含有无法使用的字符！"},
    {"PasswordLongerThan32KiB", "encrypt -p longpw plain.txt out.enc", 1, "密码太长！"},
    {"DecryptWithPasswordLongerThan32KiB", "decrypt -p longpw secret.enc out.txt", 1, "密码太长！"},
    {"EndlessZerosAsPasswordFile", "encrypt -p /dev/zero plain.txt out.enc", 1, "密码太长！"},
    // A zero byte in a file's line without a UTF-16 byte order mark: UTF-16 saved without one, most likely.
    {"PasswordHoldingAZeroByte", "encrypt -p nulpw plain.txt out.enc", 1,
     "密码文件含有零字节，像是没有字节顺序标记的UTF-16文本！"},
    {"VerifyWithPasswordHoldingAZeroByte", "verify -p nulpw secret.enc", 1,
     "密码文件含有零字节，像是没有字节顺序标记的UTF-16文本！"},
    {"EncryptIntoMissingFolder", "encrypt -p pw plain.txt nofolder/out.enc", 6, "创建加密文件失败！"},
    {"DecryptIntoMissingFolder", "decrypt -p pw secret.enc nofolder/out.txt", 6, "写入解密文件失败！"},
    {"EncryptOverAFolder", "encrypt -f -p pw plain.txt folder", 1, "目标“folder”不是普通文件！"},
    {"DecryptOverAFolder", "decrypt -f -p pw secret.enc folder", 1, "目标“folder”不是普通文件！"},
    {"EncryptOverADevice", "encrypt -f -p pw plain.txt /dev/null", 1, "目标“/dev/null”不是普通文件！"},
    {"DecryptOverADevice", "decrypt -f -p pw secret.enc /dev/null", 1, "目标“/dev/null”不是普通文件！"},
    {"EncryptDeviceAsSource", "encrypt -p pw /dev/zero out.enc", 2, "“/dev/zero”不是普通文件！"},
    {"DecryptDeviceAsSource", "decrypt -p pw /dev/zero out.txt", 2, "“/dev/zero”不是普通文件！"},
    {"VerifyDeviceAsSource", "verify -p pw /dev/null", 2, "“/dev/null”不是普通文件！"},
    {"VerifyDeviceAmongMany", "verify -p pw /dev/zero secret.enc", 2,
     "/dev/zero: 指定文件不是普通文件！\nsecret.enc: 校验通过！\n完成 1 个，失败 1 个"},
    {"NoArguments", "", 1, nullptr},
    {"UnknownCommand", "shred plain.txt", 1, nullptr},
    {"UnknownOption", "encrypt -x -p pw plain.txt out.enc", 1, nullptr},
    {"VerifyTakesNoForce", "verify -f -p pw secret.enc", 1, nullptr},
    {"VerifyTakesNoTargetFolder", "verify -t out -p pw secret.enc", 1, nullptr},
    {"TooManyPaths", "encrypt -p pw plain.txt out.enc more.enc", 1, nullptr},
    {"PasswordOptionWithoutFile", "encrypt plain.txt out.enc -p", 1, nullptr},
    {"NoSource", "decrypt -p pw", 1, nullptr},
    {"NoPasswordAndNoTerminal", "encrypt plain.txt out.enc", 1, nullptr},
};

// gtest builds a new fixture, and so a new CliFolder, for each row, so one row's run cannot leave
// files behind for the next.
class CliOutcomeTest : public ::testing::TestWithParam<OutcomeCase> {
 protected:
  // Makes every file the rows name, then a real encrypted secret.enc and a copy of it with one bit
  // flipped. The snapshot in the test body is taken only after all of this.
  void SetUp() override {
    folder.Write("plain.txt", "an ordinary file, never encrypted\n");
    // pw and wrongpw differ only in the case of one letter, and that is enough to give exit 4
    // against secret.enc.
    folder.Write("pw", "secret\n");
    folder.Write("wrongpw", "Secret\n");
    // emptypw, crlfpw and bompw each hold no password once the line end and the mark named by
    // their cases are set aside, so all three rows expect the same message.
    folder.Write("emptypw", "");
    folder.Write("crlfpw", "\r\n");
    folder.Write("bompw", "\xef\xbb\xbf\r\n");
    // 32 * 1024 + 1 = 32769 bytes come before the line end: one byte past the 32 KiB limit the
    // PasswordLongerThan32KiB rows refuse.
    folder.Write("longpw", std::string(32 * 1024 + 1, 'x') + "\n");
    // The length 8 keeps the zero byte. Built from the literal alone, the string would stop at
    // that byte and hold only "sec".
    folder.Write("nulpw", std::string("sec\0ret\n", 8));
    folder.Write("emojipw", "\xf0\x9f\x98\x80\n");
    // Three bytes, shorter than the marker the VerifyFileShorterThanMarker row expects the program
    // to look for.
    folder.Write("short.bin", "\x31\x43\x32");
    // taken.enc sits where the OverExistingTarget rows write without -f, so those runs must
    // refuse.
    folder.Write("taken.enc", "already here");
    // This is the default target for encrypting secret.enc, so EncryptOverExistingDefaultTarget
    // finds that name already taken.
    folder.Write("已加密_secret.enc", "in the way of the default name");
    // These sources already carry the default prefix. The PrefixedSourceByDefaultName rows expect
    // each one's default target to be refused as the source itself.
    folder.Write("已加密_plain.txt", "prefixed");
    folder.Write("已解密_plain.txt", "prefixed");
    // One folder serves every row that gives a folder as source, target or password file.
    folder.MakeFolder("folder");
    // If this ASSERT fails inside SetUp, gtest skips the test body for that row.
    ASSERT_EQ(folder.Run("encrypt -q -p pw plain.txt secret.enc").exitCode, 0);
    std::string tampered = folder.Read("secret.enc");
    // Flipping the lowest bit of the last byte leaves the password check passing, so tampered.enc
    // gives exit 5 rather than 4.
    tampered.back() = static_cast<char>(tampered.back() ^ 0x01);  // a content byte
    folder.Write("tampered.enc", tampered);
  }

  CliFolder folder;
};

// Each row must fail with nothing on standard output and without touching the folder: the snapshot
// after the run must equal the one taken before it.
TEST_P(CliOutcomeTest, ExitsWithItsCodeAndMessageAndChangesNothing) {
  const OutcomeCase& outcome = GetParam();
  // Taken after SetUp, so only changes made by the run itself count.
  const testing::FolderSnapshot before = folder.Snapshot();

  const CliRun run = folder.Run(outcome.commandLine);

  EXPECT_EQ(run.exitCode, outcome.exitCode);
  // Rows with a message must match standard error exactly, trailing line end included. Rows
  // without one only need the program's usage prefix.
  if (outcome.message != nullptr) {
    // Only one line end is added here, so a multi-line message such as VerifyDeviceAmongMany's
    // must carry its own inner line ends.
    EXPECT_EQ(run.standardError, std::string(outcome.message) + "\n");
  } else {
    EXPECT_TRUE(run.standardError.starts_with("zorvanel-cli: ")) << run.standardError;
  }
  // Even the per-file lines of a verify over several files are expected on standard error, so
  // standard output stays empty in every row.
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(folder.Snapshot(), before);
}

// The last argument names each instance after its row's name field instead of an index.
INSTANTIATE_TEST_SUITE_P(Cases, CliOutcomeTest, ::testing::ValuesIn(kOutcomes),
                         [](const ::testing::TestParamInfo<OutcomeCase>& row) { return row.param.name; });

// A usage error says what is wrong in its first line, then the usage text
// (Chinese, as these tests run); nothing is read or written. -p and -t may be
// given once, however spelled, and an argument quoted back is escaped like any
// name.
TEST(CliUsageErrorTest, FirstLineNamesTheMistake) {
  // The command line, and the exact first line of standard error it must produce.
  struct UsageCase {
    const char* commandLine;
    const char* firstLine;
  };
  // Each row repeats -p or -t in a different spelling: a separate value, an attached value,
  // =value, a grouped -qppw, or -p - for standard input. Every spelling counts as a second use.
  const UsageCase cases[] = {
      {"encrypt -p pw -p pw plain.txt", "zorvanel-cli: -p, --password-file may be given only once"},
      {"decrypt --password-file=pw -qppw secret.enc", "zorvanel-cli: -p, --password-file may be given only once"},
      {"verify -p - secret.enc --password-file pw", "zorvanel-cli: -p, --password-file may be given only once"},
      {"encrypt -p pw -t out -t out plain.txt", "zorvanel-cli: -t, --target-dir may be given only once"},
      {"decrypt -tout -p pw secret.enc --target-dir=other", "zorvanel-cli: -t, --target-dir may be given only once"},
  };
  // One folder serves all the rows, and only the final snapshot is compared, so all the runs
  // together must change nothing.
  CliFolder folder;
  folder.Write("pw", "secret\n");
  folder.Write("plain.txt", "plain");
  // This is not a real encrypted file. A usage error stops before any source is read, so the
  // content never matters.
  folder.Write("secret.enc", "not really encrypted");
  const testing::FolderSnapshot before = folder.Snapshot();
  for (const UsageCase& row : cases) {
    SCOPED_TRACE(row.commandLine);
    // Standard input holds a password line, so a row that reached the password step would find
    // one; the usage check must come first.
    const CliRun run = folder.Run(row.commandLine, "secret\n");
    EXPECT_EQ(run.exitCode, 1);
    // The expected prefix is the mistake's line, a blank line, then the usage heading. Only this
    // prefix is checked, not the rest of the usage text.
    EXPECT_TRUE(run.standardError.starts_with(std::string(row.firstLine) + "\n\n用法：\n")) << run.standardError;
    EXPECT_EQ(run.standardOutput, "");
  }
  EXPECT_EQ(folder.Snapshot(), before);
}

// A named pipe as SOURCE is no regular file, never "missing", and is never
// opened: a run would wait for a writer that never comes.
TEST(CliNotRegularSourceTest, ANamedPipeIsNotARegularFileAndNeverWaitedFor) {
  struct PipeCase {
    const char* commandLine;
    const char* message;
  };
  // Single-target forms, including - as the target, name the pipe in a sentence. With -t the run
  // is a batch and reports the pipe as a per-file line. All seven rows expect exit 2.
  const PipeCase cases[] = {
      {"encrypt -p pw pipe out.enc", "“pipe”不是普通文件！\n"},
      {"decrypt -p pw pipe out.txt", "“pipe”不是普通文件！\n"},
      {"verify -p pw pipe", "“pipe”不是普通文件！\n"},
      {"encrypt -p pw pipe -", "“pipe”不是普通文件！\n"},
      {"decrypt -p pw pipe -", "“pipe”不是普通文件！\n"},
      {"encrypt -p pw -t out pipe", "pipe: 指定文件不是普通文件！\n"},
      {"decrypt -p pw -t out pipe", "pipe: 指定文件不是普通文件！\n"},
  };
  CliFolder folder;
  folder.Write("pw", "secret\n");
  // mkfifo makes a pipe that no process ever writes, so opening it for reading would block.
  ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);
  for (const PipeCase& row : cases) {
    SCOPED_TRACE(row.commandLine);
    // No standard input is given here either, so nothing feeds the pipe from that side.
    const CliRun run = folder.Run(row.commandLine);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.standardError, row.message);
    EXPECT_EQ(run.standardOutput, "");
    // Neither the batch folder nor the single output may appear, in any row.
    EXPECT_FALSE(std::filesystem::exists(folder.File("out")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("out.enc")));
  }
}

// An unknown command or option takes one line that names it, escaped, and
// points to --help; the whole usage text is for --help alone.
TEST(CliUsageErrorTest, AnUnknownWordTakesOneLine) {
  struct UnknownCase {
    const char* commandLine;
    const char* line;
  };
  const UnknownCase cases[] = {
      {"shred plain.txt", "zorvanel-cli: 未知命令 shred，请见 --help\n"},
      {"shred\x1b[31m plain.txt", "zorvanel-cli: 未知命令 shred\\u{1b}[31m，请见 --help\n"},
      {"encrypt --\x1b[2J plain.txt", "zorvanel-cli: 未知选项 --\\u{1b}[2J，请见 --help\n"},
      {"encrypt -\x1b plain.txt", "zorvanel-cli: 未知选项 -\\u{1b}，请见 --help\n"},
      {"decrypt -p pw --forse secret.enc", "zorvanel-cli: 未知选项 --forse，请见 --help\n"},
      {"verify -x -p pw secret.enc", "zorvanel-cli: 未知选项 -x，请见 --help\n"},
      {"encrypt -fqz plain.txt", "zorvanel-cli: 未知选项 -z，请见 --help\n"},
  };
  CliFolder folder;
  folder.Write("pw", "secret\n");
  folder.Write("plain.txt", "plain");
  folder.Write("secret.enc", "not really encrypted");
  const testing::FolderSnapshot before = folder.Snapshot();
  for (const UnknownCase& row : cases) {
    SCOPED_TRACE(row.commandLine);
    // Uses the same standard input as the usage rows, so the rejection cannot come from a missing
    // password.
    const CliRun run = folder.Run(row.commandLine, "secret\n");
    EXPECT_EQ(run.exitCode, 1);
    // An exact match: just the one line, with no usage text after it, unlike
    // FirstLineNamesTheMistake.
    EXPECT_EQ(run.standardError, row.line);
    EXPECT_EQ(run.standardOutput, "");
  }
  EXPECT_EQ(folder.Snapshot(), before);
}

// The length word of the format is 32-bit signed, so 2^31 bytes cannot be
// stored. The source is a sparse file: nothing of it is ever read.
TEST(CliTooLargeTest, SourceOfTwoGigabytesIsRefusedAndNothingIsWritten) {
  CliFolder folder;
  folder.Write("pw", "secret\n");
  // 1 << 31 = 2147483648 bytes, one more than the largest 32-bit signed value, 2147483647.
  folder.Write("huge.bin", "");
  std::filesystem::resize_file(folder.File("huge.bin"), std::uintmax_t{1} << 31);

  // No target is given, so the size check must also stop the default-named output from being made.
  const CliRun run = folder.Run("encrypt -p pw huge.bin");

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.standardError, "文件太大，不能超过2GB！\n");
  // directory_iterator gives no order, so the names are sorted before comparing. Exactly huge.bin
  // and pw means no output and no leftover of any name.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"huge.bin", "pw"}));
}

}  // namespace
}  // namespace zorvanel
