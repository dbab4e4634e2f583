// What zorvanel-cli writes when it succeeds: the encrypted and decrypted
// bytes, the target it picks by default, replacing with -f, silence with -q,
// verify writing nothing, how a password line becomes the key, and the same
// bytes whichever page cipher formulation the environment names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/reference_payload.h"
#include "cli/cli_folder.h"
#include "container/encrypted_file.h"
#include "container/page_lanes.h"
#include "container/page_lanes_choice.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::CliFolder;
using testing::CliRun;
using testing::FolderSnapshot;

constexpr std::string_view kMagic = "\x31\x43\x32\x01";

TEST(CliFilesTest, EncryptThenDecryptGivesBackTheBytesAndSaysWhereTheyWent) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4097}, std::size_t{300000}}) {
    SCOPED_TRACE(size);
    CliFolder folder;
    const std::string content = testing::PatternText(size, 7);
    folder.Write("report.txt", content);
    folder.Write("pw", "secret kx7mpq\n");

    const CliRun encrypted = folder.Run("encrypt -p pw report.txt report.enc");
    EXPECT_EQ(encrypted.exitCode, 0);
    EXPECT_EQ(encrypted.standardError, "创建加密文件“report.enc”成功！\n");
    const std::string encryptedBytes = folder.Read("report.enc");
    EXPECT_EQ(encryptedBytes.size(), 72 + size);
    EXPECT_EQ(encryptedBytes.substr(0, 4), kMagic);

    const CliRun decrypted = folder.Run("decrypt -p pw report.enc back.txt");
    EXPECT_EQ(decrypted.exitCode, 0);
    EXPECT_EQ(decrypted.standardError, "创建解密文件“back.txt”成功！\n");
    EXPECT_EQ(folder.Read("back.txt"), content);
    EXPECT_EQ(folder.Snapshot().size(), 4u);  // source, password, encrypted, decrypted: no leftovers
  }
}

TEST(CliFilesTest, ForceReplacesAnExistingTargetWithTheWholeResult) {
  CliFolder folder;
  folder.Write("report.txt", testing::PatternText(5000, 3));
  folder.Write("pw", "secret kx7mpq\n");
  folder.Write("taken.enc", "an older file in the way");
  folder.Write("taken.txt", "an older file in the way");
  ASSERT_EQ(folder.Run("encrypt -q -p pw report.txt fresh.enc").exitCode, 0);

  EXPECT_EQ(folder.Run("encrypt -f -p pw report.txt taken.enc").exitCode, 0);
  EXPECT_EQ(folder.Read("taken.enc"), folder.Read("fresh.enc"));
  EXPECT_EQ(folder.Run("decrypt --force -p pw fresh.enc taken.txt").exitCode, 0);
  EXPECT_EQ(folder.Read("taken.txt"), folder.Read("report.txt"));
}

TEST(CliFilesTest, QuietSucceedsWithoutAWord) {
  CliFolder folder;
  folder.Write("report.txt", testing::PatternText(100, 4));
  folder.Write("pw", "secret kx7mpq\n");
  for (const char* commandLine : {"encrypt -q -p pw report.txt report.enc", "verify -q -p pw report.enc",
                                  "decrypt --quiet -p pw report.enc back.txt"}) {
    SCOPED_TRACE(commandLine);
    const CliRun run = folder.Run(commandLine);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(run.standardOutput, "");
  }
  EXPECT_EQ(folder.Read("back.txt"), folder.Read("report.txt"));
}

// One file verified says so, as each file of several does.
TEST(CliFilesTest, VerifyChecksAGoodFileSaysSoAndWritesNothing) {
  CliFolder folder;
  folder.Write("report.txt", testing::PatternText(70000, 5));
  folder.Write("pw", "secret kx7mpq\n");
  ASSERT_EQ(folder.Run("encrypt -q -p pw report.txt report.enc").exitCode, 0);
  const FolderSnapshot before = folder.Snapshot();

  const CliRun run = folder.Run("verify -p pw report.enc");

  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.standardError, "校验通过！\n");
  EXPECT_EQ(folder.Snapshot(), before);
}

// The password is the first line: the bytes before the first LF, without a
// CR right before it. Every row must give the same encrypted file as "secret kx7mpq".
TEST(CliFilesTest, PasswordIsTheFirstLineOfTheFileOrOfStandardInput) {
  struct Source {
    const char* name;
    const char* option;  // the -p argument
    std::string bytes;   // the file's or standard input's bytes
  };
  const Source sources[] = {
      {"file without line end", "pw", "secret kx7mpq"},
      {"file with LF", "pw", "secret kx7mpq\n"},
      {"file with CR LF and more lines", "pw", "secret kx7mpq\r\nsomething else\n"},
      {"standard input with CR LF", "-", "secret kx7mpq\r\nsomething else"},
      {"standard input with LF", "-", "secret kx7mpq\n"},
  };
  CliFolder folder;
  folder.Write("report.txt", testing::PatternText(1000, 6));
  folder.Write("plainpw", "secret kx7mpq");
  ASSERT_EQ(folder.Run("encrypt -q -p plainpw report.txt expected.enc").exitCode, 0);
  for (const Source& source : sources) {
    SCOPED_TRACE(source.name);
    const bool fromStandardInput = std::string_view(source.option) == "-";
    if (!fromStandardInput) folder.Write("pw", source.bytes);
    const CliRun run = folder.Run(std::string("encrypt -f -q -p ") + source.option + " report.txt out.enc",
                                  fromStandardInput ? source.bytes : "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(folder.Read("out.enc"), folder.Read("expected.enc"));
  }
}

// Sets an environment variable for the processes this test starts and
// removes it again, whatever the test's outcome.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
  ~ScopedEnvironment() { unsetenv(name_); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
};

// A benchmark may name the page cipher formulation through the environment;
// whichever is named, and a name that matches none, the program writes the
// same file and reads it back, saying nothing about it.
TEST(CliFilesTest, EveryPageCipherFormulationNamedInTheEnvironmentWritesTheSameFile) {
  CliFolder folder;
  const std::string content = testing::PatternText(300001, 12);
  folder.Write("report.txt", content);
  folder.Write("pw", "secret kx7mpq\n");
  ASSERT_EQ(folder.Run("encrypt -q -p pw report.txt expected.enc").exitCode, 0);

  std::vector<std::string> names = {"lanes9-u8"};
  for (const PageLanesFormulation& formulation : PageLanesFormulations()) names.emplace_back(formulation.name);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const ScopedEnvironment named(kPageLanesVariable, name);
    const CliRun encrypted = folder.Run("encrypt -f -q -p pw report.txt out.enc");
    EXPECT_EQ(encrypted.exitCode, 0);
    EXPECT_EQ(encrypted.standardError, "");
    EXPECT_EQ(folder.Read("out.enc"), folder.Read("expected.enc"));
    const CliRun decrypted = folder.Run("decrypt -f -q -p pw expected.enc back.txt");
    EXPECT_EQ(decrypted.exitCode, 0);
    EXPECT_EQ(folder.Read("back.txt"), content);
  }
}

TEST(CliFilesTest, ACarriageReturnNotBeforeALineFeedBelongsToThePassword) {
  CliFolder folder;
  folder.Write("report.txt", testing::PatternText(10, 8));
  folder.Write("pw", "secret kx7mpq\r");
  folder.Write("plainpw", "secret kx7mpq\n");
  ASSERT_EQ(folder.Run("encrypt -q -p pw report.txt report.enc").exitCode, 0);

  EXPECT_EQ(folder.Run("verify -p plainpw report.enc").exitCode, 4);
  EXPECT_EQ(folder.Run("verify -p - report.enc", "secret kx7mpq\r").exitCode, 0);
}

struct NamingCase {
  const char* command;
  const char* source;  // relative to the folder the tool runs in
  const char* target;  // the name it must pick
};

constexpr NamingCase kNaming[] = {
    {"encrypt", "report.txt", "已加密_report.txt"},
    {"encrypt", "已解密_report.txt", "已加密_report.txt"},
    {"encrypt", "archive", "已加密_archive"},
    {"encrypt", "资料/report.txt", "资料/已加密_report.txt"},
    {"encrypt", "a.b/report", "a.b/已加密_report"},
    {"decrypt", "已加密_report.txt", "已解密_report.txt"},
    {"decrypt", "report.enc", "已解密_report.enc"},
    {"decrypt", "资料/已加密_报告.doc", "资料/已解密_报告.doc"},
};

TEST(CliFilesTest, DefaultTargetSitsBesideTheSourceWithThePrefixSwapped) {
  for (const NamingCase& naming : kNaming) {
    SCOPED_TRACE(std::string(naming.command) + " " + naming.source);
    CliFolder folder;
    folder.MakeFolder("资料");
    folder.MakeFolder("a.b");
    folder.Write("pw", "secret kx7mpq\n");
    folder.Write("plain", "the content");
    if (std::string_view(naming.command) == "decrypt") {
      ASSERT_EQ(folder.Run(std::string("encrypt -q -p pw plain ") + naming.source).exitCode, 0);
    } else {
      folder.Write(naming.source, "the content");
    }
    FolderSnapshot expected = folder.Snapshot();

    const CliRun run = folder.Run(std::string(naming.command) + " -p pw " + naming.source);

    EXPECT_EQ(run.exitCode, 0);
    const char* head = std::string_view(naming.command) == "encrypt" ? "创建加密文件“" : "创建解密文件“";
    EXPECT_EQ(run.standardError, head + std::string(naming.target) + "”成功！\n");
    const FolderSnapshot after = folder.Snapshot();
    ASSERT_TRUE(after.contains(naming.target));
    expected[naming.target] = after.at(naming.target);
    EXPECT_EQ(after, expected);  // the target and nothing else is new
  }
}

TEST(CliFilesTest, DefaultTargetOfAnAbsolutePathStaysInItsFolder) {
  CliFolder folder;
  CliFolder elsewhere;
  folder.Write("report.txt", "the content");
  elsewhere.Write("pw", "secret kx7mpq\n");
  const std::string source = folder.File("report.txt");

  const CliRun run = elsewhere.Run("encrypt -p pw " + source);

  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.standardError, "创建加密文件“" + folder.File("已加密_report.txt") + "”成功！\n");
  EXPECT_EQ(folder.Snapshot().size(), 2u);
}

// On Linux the password arrives as UTF-8 and is keyed and digested as code
// page 936, so the stored digest is the MD5 of the GBK bytes. The expected
// digest was computed independently of this code.
TEST(CliFilesTest, ChinesePasswordIsDigestedAndKeyedAsCodePage936) {
  constexpr std::string_view kGbkPassword = "\xd6\xd0\xce\xc4\xc3\xdc\xc2\xeb";  // 中文密码
  constexpr std::string_view kGbkPasswordDigest = "cab54837b8cb3345b7d7bd03e904d1c8";
  CliFolder folder;
  folder.Write("report.txt", testing::PatternText(3000, 9));
  folder.Write("pw", "中文密码\n");
  ASSERT_EQ(folder.Run("encrypt -q -p pw report.txt report.enc").exitCode, 0);

  std::unique_ptr<EncryptedFile> file =
      OpenEncryptedFile(SystemFiles(), folder.File("report.enc"), OpenMode::ReadExisting, ShareMode::ReadWrite, kGbkPassword, 4);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->Seek(4, Origin::Begin));
  EXPECT_EQ(ReadText(*file, 32), kGbkPasswordDigest);
  file.reset();

  EXPECT_EQ(folder.Run("decrypt -q -p pw report.enc back.txt").exitCode, 0);
  EXPECT_EQ(folder.Read("back.txt"), folder.Read("report.txt"));
}

// A password file means the same password whichever system wrote it: an
// editor on Linux saves UTF-8, Notepad on a Chinese Windows code page 936 or
// UTF-8 with a byte order mark. Every form below must give the very file that
// the code page 936 bytes give.
TEST(CliFilesTest, PasswordFileMeansTheSamePasswordInEveryEncoding) {
  struct Form {
    const char* name;
    const char* option;  // the -p argument
    std::string bytes;
  };
  const Form forms[] = {
      {"UTF-8", "pw", "中文密码\n"},
      {"UTF-8 with byte order mark", "pw", "\xef\xbb\xbf中文密码\r\n"},
      {"code page 936", "pw", "\xd6\xd0\xce\xc4\xc3\xdc\xc2\xeb\r\n"},
      {"code page 936 without line end", "pw", "\xd6\xd0\xce\xc4\xc3\xdc\xc2\xeb"},
      {"code page 936 on standard input", "-", "\xd6\xd0\xce\xc4\xc3\xdc\xc2\xeb\n"},
      {"UTF-8 with byte order mark on standard input", "-", "\xef\xbb\xbf中文密码\n"},
      // Notepad's "Unicode": UTF-16 after its byte order mark, either byte order.
      {"UTF-16LE with CR LF", "pw", std::string("\xff\xfe-N\x87\x65\xc6[\x01x\r\0\n\0second\0", 20)},
      {"UTF-16LE without line end", "pw", std::string("\xff\xfe-N\x87\x65\xc6[\x01x", 10)},
      {"UTF-16BE with LF", "pw", std::string("\xfe\xffN-\x65\x87[\xc6x\x01\0\n", 12)},
      {"UTF-16BE without line end", "pw", std::string("\xfe\xffN-\x65\x87[\xc6x\x01", 10)},
      {"UTF-16LE on standard input", "-", std::string("\xff\xfe-N\x87\x65\xc6[\x01x\n\0", 12)},
      {"UTF-16BE on standard input", "-", std::string("\xfe\xffN-\x65\x87[\xc6x\x01\0\r\0\n", 14)},
  };
  CliFolder folder;
  folder.Write("report.txt", testing::PatternText(2000, 10));
  folder.Write("gbkpw", "\xd6\xd0\xce\xc4\xc3\xdc\xc2\xeb\n");
  ASSERT_EQ(folder.Run("encrypt -q -p gbkpw report.txt expected.enc").exitCode, 0);
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    const bool fromStandardInput = std::string_view(form.option) == "-";
    if (!fromStandardInput) folder.Write("pw", form.bytes);
    const CliRun run = folder.Run(std::string("encrypt -f -q -p ") + form.option + " report.txt out.enc",
                                  fromStandardInput ? form.bytes : "");
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(folder.Read("out.enc"), folder.Read("expected.enc"));
    EXPECT_EQ(folder.Run(std::string("verify -p ") + form.option + " expected.enc",
                         fromStandardInput ? form.bytes : "")
                  .exitCode,
              0);
  }
}

// A UTF-16 password file gives the key of the same text in UTF-8, whatever
// its units hold: 上 (U+4E0A) has an LF byte in it, 😀 takes two units (and is
// refused, as in UTF-8, since code page 936 lacks it). Without a byte order
// mark, a line holding zero bytes is refused with a message that says why.
TEST(CliFilesTest, Utf16PasswordFilesKeyAsTheirTextInUtf8) {
  const auto utf16 = [](std::u16string_view text, bool littleEndian) {
    std::string bytes = littleEndian ? "\xff\xfe" : "\xfe\xff";
    for (const char16_t unit : text) {
      const char low = static_cast<char>(unit & 0xffU);
      const char high = static_cast<char>(unit >> 8U);
      bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
  };
  struct Case {
    const char* name;
    std::string utf8;     // the same text in UTF-8, a line of its own
    std::string file;     // the UTF-16 password file
  };
  const Case cases[] = {
      {"LE, an LF byte inside a unit", "上海\n", utf16(u"上海\r\n", true)},
      {"BE, an LF byte inside a unit", "上海\n", utf16(u"上海\n", false)},
      {"LE ASCII, more lines after", "secret\n", utf16(u"secret\nother\n", true)},
      {"BE ASCII, no line end", "secret\n", utf16(u"secret", false)},
      {"LE, only the mark", "\n", utf16(u"", true)},
  };
  CliFolder folder;
  folder.Write("report.txt", testing::PatternText(1500, 12));
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    for (const char* made : {"expected.enc", "out.enc", "in.enc"}) std::filesystem::remove(folder.File(made));
    folder.Write("utf8pw", item.utf8);
    folder.Write("utf16pw", item.file);
    const CliRun expected = folder.Run("encrypt -f -q -p utf8pw report.txt expected.enc");
    const CliRun fromFile = folder.Run("encrypt -f -q -p utf16pw report.txt out.enc");
    EXPECT_EQ(fromFile.exitCode, expected.exitCode) << fromFile.standardError;
    EXPECT_EQ(fromFile.standardError, expected.standardError);
    EXPECT_EQ(folder.Read("out.enc"), folder.Read("expected.enc"));
    const CliRun fromInput = folder.Run("encrypt -f -q -p - report.txt in.enc", item.file);
    EXPECT_EQ(fromInput.exitCode, expected.exitCode) << fromInput.standardError;
    EXPECT_EQ(folder.Read("in.enc"), folder.Read("expected.enc"));
  }

  struct Refusal {
    const char* name;
    std::string file;
    const char* message;
  };
  const Refusal refusals[] = {
      {"UTF-16LE without the mark", utf16(u"secret\n", true).substr(2), "密码文件含有零字节，像是没有字节顺序标记的UTF-16文本！\n"},
      {"UTF-16BE without the mark", utf16(u"secret", false).substr(2), "密码文件含有零字节，像是没有字节顺序标记的UTF-16文本！\n"},
      {"a lone surrogate", utf16(u"ab\xd800\n", true), "密码含有无法使用的字符！\n"},
      {"a pair outside code page 936", utf16(u"\xd83d\xde00", true), "密码含有无法使用的字符！\n"},
      {"U+0000 after the mark", utf16(std::u16string(u"a\0b", 3), true), "密码不能含有零字节！\n"},
  };
  for (const Refusal& item : refusals) {
    SCOPED_TRACE(item.name);
    folder.Write("utf16pw", item.file);
    const FolderSnapshot before = folder.Snapshot();
    const CliRun run = folder.Run("encrypt -f -p utf16pw report.txt refused.enc");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError, item.message);
    EXPECT_EQ(folder.Snapshot(), before);
  }
}

// 32 KiB is the most a window's password box holds; a byte more is refused
// from a file and from standard input alike.
TEST(CliFilesTest, PasswordOfThirtyTwoKibibytesIsTheLongestTaken) {
  const std::string longest(32 * 1024, 'k');
  CliFolder folder;
  folder.Write("report.txt", testing::PatternText(500, 11));
  folder.Write("pw", longest + "\r\n");
  ASSERT_EQ(folder.Run("encrypt -q -p pw report.txt report.enc").exitCode, 0);
  EXPECT_EQ(folder.Run("verify -p - report.enc", longest).exitCode, 0);

  const FolderSnapshot before = folder.Snapshot();
  const CliRun tooLong = folder.Run("decrypt -p - report.enc back.txt", longest + "k\n");
  EXPECT_EQ(tooLong.exitCode, 1);
  EXPECT_EQ(tooLong.standardError, "密码太长！\n");
  EXPECT_EQ(folder.Snapshot(), before);
}

TEST(CliFilesTest, HelpAndVersionGoToStandardOutput) {
  CliFolder folder;
  const CliRun help = folder.Run("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.standardOutput.find("zorvanel-cli encrypt [-f] [-q] [-s] [-p FILE] SOURCE [TARGET]"), std::string::npos);
  EXPECT_EQ(help.standardError, "");
  const CliRun version = folder.Run("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_TRUE(version.standardOutput.starts_with("zorvanel-cli ")) << version.standardOutput;
  // It lists the formats this build opens.
  EXPECT_NE(version.standardOutput.find("strong format version 1"), std::string::npos) << version.standardOutput;
}

}  // namespace
}  // namespace zorvanel
