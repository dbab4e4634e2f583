// zorvanel-cli as a process under faults: files cut short or lying about their
// length, a full disk, a target folder that is missing or not writable, a
// source that is no regular file, extreme passwords and a long path. Each
// failure gives its exit code and message, reports no success and leaves the
// folder as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include <climits>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/reference_payload.h"
#include "support/child_process.h"
#include "container/encrypted_file.h"
#include "engine/file_encryption.h"
#include "payload/payload_layout.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::ChildResult;
using testing::PatternBytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// Used both for in-process encryption and, with a trailing newline, in the password file; the
// tests expect the CLI to accept files made either way with that file.
constexpr char kPassword[] = "secret kx7mpq";
// Contents put in a target before a run; finding them afterwards proves a failed run did not
// replace or truncate the target.
const Bytes kKeepMe{'k', 'e', 'e', 'p', ' ', 'm', 'e'};
// The ending of the CLI's success message; ExpectFailure checks standard error never contains it.
constexpr char kSuccessTail[] = "成功！";

// Exit codes expected per kind of failure; refusals of a target that is no regular file, and the
// case clash, expect 1 instead.
constexpr int kSourceProblem = 2;
constexpr int kNotEncrypted = 3;
constexpr int kWrongPassword = 4;
constexpr int kContentTampered = 5;
constexpr int kTargetProblem = 6;

// Each test gets a fresh folder. folder is declared first so it is built before the path members
// below, which call folder.File in their initializers.
class CliFaultTest : public ::testing::Test {
 protected:
  TempFolder folder;
  const std::string passwordFile = folder.File("password");
  const std::string plain = folder.File("report.txt");
  const std::string encrypted = folder.File("已加密_report.txt");
  const std::string decrypted = folder.File("已解密_report.txt");

  void SetUp() override { WriteText(passwordFile, std::string(kPassword) + "\n"); }

  static void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, Bytes(text.begin(), text.end()));
  }

  // The CLI path becomes argument zero; setUp goes to RunProgram unchanged, and the tests use it
  // to limit file size or to give up root for that run.
  static ChildResult Cli(std::vector<std::string> arguments, const std::function<void()>& setUp = {}) {
    arguments.insert(arguments.begin(), ZORVANEL_CLI);
    return testing::RunProgram(arguments, "", setUp);
  }

  // Encrypts through the library, not the CLI, so a test's faults are met only by the CLI run it
  // makes; plain and encrypted are both overwritten.
  Bytes Encrypt(const Bytes& content) {
    WriteBytes(plain, content);
    EXPECT_EQ(EncryptFileTo(SystemFiles(), plain, encrypted, kPassword, nullptr), EncryptOutcome::Written);
    return ReadBytes(encrypted);
  }

  // Standard error must be exactly the message and one newline, so no other line, warning or
  // progress text may appear with it.
  static void ExpectFailure(const ChildResult& result, int exitCode, const std::string& message) {
    EXPECT_EQ(result.exitCode, exitCode);
    EXPECT_EQ(result.standardError, message + "\n");
    EXPECT_EQ(result.standardError.find(kSuccessTail), std::string::npos);
  }
};

struct BadFile {
  const char* what;
  // Counted from the start of that whole encrypted file; 0 leaves an empty file.
  std::size_t bytesKept;  // of an encrypted file of 100 content bytes
  std::int32_t storedLength;  // written over the length word when not 100
  int exitCode;
  const char* message;
};

// The expected failure moves with the cut: too short to be an encrypted file, then cut in the
// password digest (wrong password), then anything later counts as tampering, as do both forged
// lengths.
constexpr BadFile kBadFiles[] = {
    {"an empty file", 0, 100, kNotEncrypted, "指定文件不是加密文件！"},
    {"three bytes", 3, 100, kNotEncrypted, "指定文件不是加密文件！"},
    {"cut inside the password digest", 20, 100, kWrongPassword, "不正确的密码！"},
    {"cut inside the content digest", 50, 100, kContentTampered, "文件已经被非法篡改！"},
    {"71 bytes", 71, 100, kContentTampered, "文件已经被非法篡改！"},
    {"cut inside the content", 150, 100, kContentTampered, "文件已经被非法篡改！"},
    {"a negative stored length", 172, -5, kContentTampered, "文件已经被非法篡改！"},
    {"a stored length beyond the file", 172, INT_MAX, kContentTampered, "文件已经被非法篡改！"},
};

TEST_F(CliFaultTest, BadEncryptedFilesAreRefusedWithTheirMessageAndChangeNothing) {
  const Bytes whole = Encrypt(PatternBytes(100, 1));
  // With plain gone the folder holds only the password and the encrypted file, the listing every
  // row expects after its runs.
  std::filesystem::remove(plain);
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.what);
    // Each row starts from the untouched whole file, so no row inherits an earlier row's cut or
    // forged length.
    WriteBytes(encrypted, Bytes(whole.begin(), whole.begin() + bad.bytesKept));
    if (bad.storedLength != 100) {
      // Opens the cut file as an encrypted file and overwrites only the length word at
      // kContentLengthPosition, keeping every other kept byte.
      auto file = OpenEncryptedFile(SystemFiles(), encrypted, OpenMode::ReadWriteExisting, ShareMode::ReadWrite,
                                      kPassword, kPayloadPlainPrefix);
      ASSERT_TRUE(file && file->Seek(kContentLengthPosition, Origin::Begin));
      ASSERT_TRUE(WriteInt32(*file, bad.storedLength));
    }
    // Snapshot of the exact bad file, compared after the three runs to show none of them wrote to
    // its source.
    const Bytes source = ReadBytes(encrypted);

    // The same fault through decrypt to its default target, through verify, and through a forced
    // decrypt onto an existing file must give one code and one message.
    ExpectFailure(Cli({"decrypt", "-p", passwordFile, encrypted}), bad.exitCode, bad.message);
    ExpectFailure(Cli({"verify", "-p", passwordFile, encrypted}), bad.exitCode, bad.message);
    // plain is recreated so the forced decrypt has a real file to replace; finding kKeepMe later
    // shows a failure leaves it whole.
    WriteBytes(plain, kKeepMe);
    ExpectFailure(Cli({"decrypt", "-f", "-p", passwordFile, encrypted, plain}), bad.exitCode, bad.message);

    EXPECT_EQ(ReadBytes(encrypted), source);
    EXPECT_EQ(ReadBytes(plain), kKeepMe);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"password", "report.txt", "已加密_report.txt"}));
    // Removed so the next row's folder listing matches again.
    std::filesystem::remove(plain);
  }
}

TEST_F(CliFaultTest, AFileSizeLimitActsAsAFullDiskAndLeavesNoPartialFile) {
  // 3 << 20 is 3 MiB, far above the 64 << 10 (64 KiB) limit below, so both writes fail partway
  // through.
  const Bytes content = PatternBytes(std::size_t{3} << 20, 2);
  const Bytes whole = Encrypt(content);
  // With -f the runs may replace this file; kKeepMe must still be there after both fail.
  WriteBytes(decrypted, kKeepMe);
  const auto fullDisk = [] { testing::LimitFileSize(64 << 10); };

  ExpectFailure(Cli({"encrypt", "-f", "-q", "-p", passwordFile, plain, decrypted}, fullDisk), kTargetProblem,
                "写入加密文件失败！");
  ExpectFailure(Cli({"decrypt", "-f", "-q", "-p", passwordFile, encrypted, decrypted}, fullDisk),
                kTargetProblem, "写入解密文件失败！");

  EXPECT_EQ(ReadBytes(plain), content);
  EXPECT_EQ(ReadBytes(encrypted), whole);
  EXPECT_EQ(ReadBytes(decrypted), kKeepMe);
  // The listing shows no temporary or partial file left beside the outputs.
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"password", "report.txt", "已加密_report.txt", "已解密_report.txt"}));
}

// A real full disk: a 256 KiB tmpfs mounted in a mount namespace of its own.
// Needs the right to make one (root, or a kernel that lets users do it).
TEST_F(CliFaultTest, AFullFileSystemLeavesNoPartialFile) {
  // Skipped rather than failed where no mount namespace can be made.
  if (std::system("unshare -m true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespace here";
  // A 1 MiB source cannot fit in a 256 KiB tmpfs, so writing the encrypted output runs out of
  // space.
  const Bytes content = PatternBytes(std::size_t{1} << 20, 3);
  WriteBytes(plain, content);
  const std::string small = folder.File("small");
  std::filesystem::create_directory(small);
  // $1 is the mount point, $2 the CLI, $3 the password file, $4 the source. out is filled first so
  // -f has something to replace; ls and cat then show what the run left. Exit 90 marks a failed
  // mount, a code apart from the CLI's.
  const std::string script =
      "mount -t tmpfs -o size=256k tmpfs \"$1\" || exit 90\n"
      "printf 'keep me' > \"$1/out\"\n"
      "\"$2\" encrypt -f -q -p \"$3\" \"$4\" \"$1/out\"; code=$?\n"
      "ls -A \"$1\"; cat \"$1/out\"; exit $code\n";
  // "sh" fills $0, so the following arguments become $1 to $4.
  const auto result = testing::RunProgram(
      {"/usr/bin/unshare", "-m", "/bin/sh", "-c", script, "sh", small, ZORVANEL_CLI, passwordFile, plain}, "");
  if (result.exitCode == 90) GTEST_SKIP() << "no tmpfs can be mounted here";
  ExpectFailure(result, kTargetProblem, "写入加密文件失败！");
  // "out\nkeep me": ls finds only out, no temporary file, and cat prints its old bytes; printf
  // added no newline after them.
  EXPECT_EQ(result.standardOutput, "out\nkeep me");
  EXPECT_EQ(ReadBytes(plain), content);
}

// Two sources whose outputs differ only in case, on a file system that folds
// case (as Windows does for every script): the second output lands on the
// first. With -f that would replace it; the run refuses instead. A tmpfs that
// folds case (Linux 6.13 and later, built with Unicode support) or a vfat
// image is needed; without either the test says so and is skipped.
TEST_F(CliFaultTest, OutputsThatACaseFoldingFileSystemMakesOneNeverReplaceEachOther) {
  if (std::system("unshare -m true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespace here";
  const std::string mounted = folder.File("folding");
  std::filesystem::create_directory(mounted);
  std::filesystem::create_directories(folder.path() / "d1");
  std::filesystem::create_directories(folder.path() / "d2");
  WriteBytes(folder.File("d1/Д.txt"), PatternBytes(100, 1));
  WriteBytes(folder.File("d2/д.txt"), PatternBytes(100, 2));
  // Tries a case-folding tmpfs with chattr +F on out, otherwise a 4 MiB vfat image at $5; 90 if
  // neither mounts. Then touches Д and looks for д: if the small name is not found, folding is
  // absent and it exits 91. The probe file is removed before the run.
  const std::string script =
      "{ mount -t tmpfs -o casefold tmpfs \"$1\" && mkdir \"$1/out\" && chattr +F \"$1/out\"; } 2>/dev/null ||"
      " { truncate -s 4M \"$5\" && mkfs.vfat \"$5\" && mount -o loop,utf8 \"$5\" \"$1\" && mkdir \"$1/out\"; }"
      " >/dev/null 2>&1 || exit 90\n"
      "touch \"$1/out/Д\"; [ -e \"$1/out/д\" ] || exit 91\n"
      "rm \"$1/out/Д\"\n"
      "\"$2\" encrypt -f -p \"$3\" -t \"$1/out\" \"$4/d1/Д.txt\" \"$4/d2/д.txt\"; code=$?\n"
      "ls -A \"$1/out\"; exit $code\n";
  // $1 mount point, $2 CLI, $3 password file, $4 the folder holding d1 and d2, $5 the image file.
  const auto result =
      testing::RunProgram({"/usr/bin/unshare", "-m", "/bin/sh", "-c", script, "sh", mounted, ZORVANEL_CLI,
                           passwordFile, folder.path().string(), folder.File("vfat.img")},
                          "");
  if (result.exitCode == 90) GTEST_SKIP() << "neither a case-folding tmpfs nor a vfat image can be mounted here";
  if (result.exitCode == 91) GTEST_SKIP() << "the mounted file system does not fold case after all";
  // The run as a whole exits 1, names the second source in its refusal, and the listing shows only
  // the first output, so the first was written and never replaced.
  EXPECT_EQ(result.exitCode, 1) << result.standardError;
  EXPECT_NE(result.standardError.find("д.txt: 目标文件重名！"), std::string::npos) << result.standardError;
  EXPECT_EQ(result.standardOutput, "已加密_Д.txt\n");
}

TEST_F(CliFaultTest, AMissingTargetFolderIsReportedAndCreatesNothing) {
  const Bytes whole = Encrypt(PatternBytes(1000, 4));
  // One target sits in a folder that does not exist, the other treats the regular file report.txt
  // as a folder; both must fail with the target message.
  for (const std::string& target : {folder.File("missing/out"), folder.File("report.txt/out")}) {
    SCOPED_TRACE(target);
    ExpectFailure(Cli({"encrypt", "-p", passwordFile, plain, target}), kTargetProblem, "创建加密文件失败！");
    ExpectFailure(Cli({"decrypt", "-p", passwordFile, encrypted, target}), kTargetProblem,
                  "写入解密文件失败！");
  }
  EXPECT_EQ(ReadBytes(encrypted), whole);
  // Neither run created a folder, a target or a temporary file.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"password", "report.txt", "已加密_report.txt"}));
}

TEST_F(CliFaultTest, AnUnwritableTargetFolderIsReportedAndKeepsItsFiles) {
  // Root writes anywhere; the child gives that up first.
  if (!testing::CanDropRoot()) GTEST_SKIP() << "cannot give up root here";
  const Bytes whole = Encrypt(PatternBytes(1000, 4));
  const auto locked = folder.path() / "locked";
  std::filesystem::create_directory(locked);
  const std::string target = (locked / "out").string();
  WriteBytes(target, kKeepMe);
  const auto writeRights = std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                           std::filesystem::perms::others_write;
  // Only the folder loses its write rights; out keeps its own, so a run needing to create or
  // rename in locked is refused.
  std::filesystem::permissions(locked, writeRights, std::filesystem::perm_options::remove);

  ExpectFailure(Cli({"encrypt", "-f", "-p", passwordFile, plain, target}, &testing::DropRoot), kTargetProblem,
                "创建加密文件失败！");
  ExpectFailure(Cli({"decrypt", "-f", "-p", passwordFile, encrypted, target}, &testing::DropRoot),
                kTargetProblem, "写入解密文件失败！");

  EXPECT_EQ(ReadBytes(target), kKeepMe);
  // Exactly one entry, out, is left in locked: no temporary file was made.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), {}), 1);
  EXPECT_EQ(ReadBytes(encrypted), whole);
  // Write permission is given back so the folder's entries can be deleted afterwards.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

TEST_F(CliFaultTest, ASourceThatIsNoRegularFileIsRefusedWithoutWaiting) {
  // Opening a pipe with no writer would block forever; it must not be opened.
  const std::string pipe = folder.File("pipe");
  // A FIFO with no writer: opening it for reading would wait for one.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string subfolder = folder.File("sub");
  std::filesystem::create_directory(subfolder);
  // A FIFO and a folder as source both fail with exit 2 and a message naming the path, and the
  // listing shows no output created.
  for (const std::string& source : {pipe, subfolder}) {
    SCOPED_TRACE(source);
    ExpectFailure(Cli({"encrypt", "-p", passwordFile, source, folder.File("out")}), kSourceProblem,
                  "“" + source + "”不是普通文件！");
    ExpectFailure(Cli({"decrypt", "-p", passwordFile, source, folder.File("out")}), kSourceProblem,
                  "“" + source + "”不是普通文件！");
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"password", "pipe", "sub"}));
}

TEST_F(CliFaultTest, PasswordsOfOneAndTenThousandBytesRoundTripAndEveryByteCounts) {
  const Bytes content = PatternBytes(5000, 5);
  // 1 byte and 10,000 bytes; the wrong password differs only in the last byte ('x' or 'q' becomes
  // 'r'), so even that byte must change the outcome.
  for (const std::string& password : {std::string("x"), std::string(9999, 'p') + "q"}) {
    SCOPED_TRACE(password.size());
    WriteText(passwordFile, password + "\n");
    WriteBytes(plain, content);
    // With no target given the output goes beside the source under the prefixed name, the
    // fixture's encrypted path used below.
    const auto encrypting = Cli({"encrypt", "-p", passwordFile, plain});
    EXPECT_EQ(encrypting.exitCode, 0) << encrypting.standardError;
    WriteText(passwordFile, password.substr(0, password.size() - 1) + "r\n");
    ExpectFailure(Cli({"decrypt", "-p", passwordFile, encrypted}), kWrongPassword, "不正确的密码！");
    WriteText(passwordFile, password + "\n");
    // Removed so the bytes read afterwards can only come from this decryption.
    std::filesystem::remove(plain);
    const auto decrypting = Cli({"decrypt", "-p", passwordFile, encrypted, plain});
    EXPECT_EQ(decrypting.exitCode, 0) << decrypting.standardError;
    EXPECT_EQ(ReadBytes(plain), content);
    // Removed so the next round's encrypt can write the same default name again.
    std::filesystem::remove(encrypted);
  }
}

TEST_F(CliFaultTest, APathOfThreeHundredBytesGetsItsDefaultTargetBesideIt) {
  const auto deep = folder.path() / std::string(100, 'd') / std::string(100, 'e');
  std::filesystem::create_directories(deep);
  // The fixture folder, 100 + 100 bytes of folders and a 104-byte name make more than 300 bytes,
  // checked below.
  const std::string source = (deep / (std::string(100, 'n') + ".txt")).string();
  ASSERT_GE(source.size(), 300u);
  const Bytes content = PatternBytes(3000, 6);
  WriteBytes(source, content);

  const auto encrypting = Cli({"encrypt", "-p", passwordFile, source});
  EXPECT_EQ(encrypting.exitCode, 0) << encrypting.standardError;
  const std::string encryptedTarget = (deep / ("已加密_" + std::string(100, 'n') + ".txt")).string();
  // Success is reported on standard error with the full default target, the source's folder and a
  // prefixed name.
  EXPECT_EQ(encrypting.standardError, "创建加密文件“" + encryptedTarget + "”成功！\n");
  const auto decrypting = Cli({"decrypt", "-p", passwordFile, encryptedTarget});
  EXPECT_EQ(decrypting.exitCode, 0) << decrypting.standardError;
  EXPECT_EQ(ReadBytes((deep / ("已解密_" + std::string(100, 'n') + ".txt")).string()), content);
}

// A folder of another user ("nobody"), so that a process run as that user
// could write there and a refusal is the program's own, not the system's.
std::filesystem::path FolderOfNobody(const TempFolder& folder) {
  // chown to another user needs privilege; the EXPECT records when it did not happen.
  constexpr uid_t kNobody = 65534;
  const auto theirs = folder.path() / "theirs";
  std::filesystem::create_directory(theirs);
  EXPECT_EQ(::chown(theirs.c_str(), kNobody, kNobody), 0);
  return theirs;
}

TEST_F(CliFaultTest, WhatIsNotARegularFileIsNeverReplacedEvenWithForce) {
  Encrypt(PatternBytes(1000, 7));
  const auto theirs = FolderOfNobody(folder);
  const std::string pipe = (theirs / "pipe").string();
  const std::string null = (theirs / "null").string();
  const std::string sub = (theirs / "sub").string();
  // The targets: a FIFO, a symbolic link to /dev/null, a folder, and /dev/null itself below; none
  // may be replaced even with -f.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  ASSERT_EQ(::symlink("/dev/null", null.c_str()), 0);
  std::filesystem::create_directory(sub);
  // lchown changes the link itself, not /dev/null it points to.
  for (const std::string& path : {pipe, null, sub}) ASSERT_EQ(::lchown(path.c_str(), 65534, 65534), 0);

  // Each target is tried as the test user and, where root can be given up, as nobody, who owns
  // theirs and could write there.
  const bool asNobody = testing::CanDropRoot();
  for (const bool dropRoot : {false, true}) {
    if (dropRoot && !asNobody) continue;
    for (const std::string& target : {pipe, null, sub, std::string("/dev/null")}) {
      SCOPED_TRACE(target + (dropRoot ? " as nobody" : ""));
      const std::function<void()> setUp = dropRoot ? std::function<void()>(&testing::DropRoot) : nullptr;
      // No password on standard input: the refusal comes before it is read.
      ExpectFailure(testing::RunProgram({ZORVANEL_CLI, "encrypt", "-f", "-p", "-", plain, target}, "", setUp), 1,
                    "目标“" + target + "”不是普通文件！");
      ExpectFailure(testing::RunProgram({ZORVANEL_CLI, "decrypt", "-f", "-p", "-", encrypted, target}, "", setUp),
                    1, "目标“" + target + "”不是普通文件！");
    }
  }
  // lstat keeps the pipe and link checks on those entries themselves; /dev/null must still be a
  // character device.
  struct stat status {};
  ASSERT_EQ(::lstat(pipe.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  ASSERT_EQ(::lstat(null.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  ASSERT_EQ(::stat("/dev/null", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  EXPECT_TRUE(std::filesystem::is_empty(sub));
  std::vector<std::string> left;
  // Only the three entries made above remain: no temporary file was left in theirs.
  for (const auto& entry : std::filesystem::directory_iterator(theirs)) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"null", "pipe", "sub"}));
}

TEST_F(CliFaultTest, ReplacingWithForceKeepsTheTargetsPermissionsAndOwner) {
  Encrypt(PatternBytes(1000, 8));
  const auto theirs = FolderOfNobody(folder);
  // For each mode a forced replace as the test user must leave the mode bits (st_mode & 07777) as
  // they were.
  for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0604}}) {
    SCOPED_TRACE(mode);
    for (const char* command : {"encrypt", "decrypt"}) {
      SCOPED_TRACE(command);
      const std::string target = (theirs / "secret").string();
      WriteBytes(target, kKeepMe);
      ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
      ASSERT_EQ(::chmod(target.c_str(), mode), 0);
      const std::string source = std::string(command) == "encrypt" ? plain : encrypted;
      const ChildResult result = Cli({command, "-f", "-q", "-p", passwordFile, source, target});
      EXPECT_EQ(result.exitCode, 0) << result.standardError;
      EXPECT_NE(ReadBytes(target), kKeepMe);
      struct stat status {};
      ASSERT_EQ(::stat(target.c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 07777, mode);
      // Ownership is checked only when running as root, since only root can give the file back to
      // nobody.
      if (::geteuid() == 0) {
        EXPECT_EQ(status.st_uid, 65534u) << "root gives it back to its owner";
      }
      // Only secret remains in theirs, so the replace left no temporary file beside it.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(theirs), {}), 1);
    }
  }
}

TEST_F(CliFaultTest, ATargetNameTheFileSystemCannotHoldIsRefusedBeforeAnyWork) {
  // A large source and no password: a refusal that came after reading either
  // would say something else.
  const int descriptor = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(::ftruncate(descriptor, off_t{256} << 20), 0);
  ::close(descriptor);
  // Not a real encrypted file: the refusal must come before the source is read.
  WriteBytes(encrypted, PatternBytes(100, 9));
  // 300 bytes is more than one name may have on common Linux file systems (NAME_MAX is 255).
  const std::string target = folder.File(std::string(300, 'n'));
  ExpectFailure(testing::RunProgram({ZORVANEL_CLI, "encrypt", "-p", "-", plain, target}, ""), kTargetProblem,
                "创建加密文件失败！");
  ExpectFailure(testing::RunProgram({ZORVANEL_CLI, "decrypt", "-p", "-", encrypted, target}, ""), kTargetProblem,
                "写入解密文件失败！");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"password", "report.txt", "已加密_report.txt"}));
}

TEST_F(CliFaultTest, AFolderAsTargetIsRefusedBeforeAnyWork) {
  Encrypt(PatternBytes(100, 10));
  const std::string sub = folder.File("sub");
  std::filesystem::create_directory(sub);
  // -f is inserted right after "encrypt" in the second round; both rounds must refuse with exit 1
  // and leave sub empty.
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force);
    std::vector<std::string> arguments{ZORVANEL_CLI, "encrypt", "-p", "-", plain, sub};
    if (force) arguments.insert(arguments.begin() + 2, "-f");
    ExpectFailure(testing::RunProgram(arguments, ""), 1, "目标“" + sub + "”不是普通文件！");
  }
  EXPECT_TRUE(std::filesystem::is_empty(sub));
}

}  // namespace
}  // namespace zorvanel
