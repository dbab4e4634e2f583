// zorvanel-cli --remove-source as a process: the source goes when its output
// is safe, one file or a batch; it stays, with a line saying why and an exit
// code saying so, when the output fails (a missing folder, a full disk, a
// kill), when it has another name, or when the user may not remove it.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::ChildResult;
using testing::TempFolder;

// Reads a whole file as bytes. A missing file gives an empty string, because the stream fails and
// both iterators compare equal at once.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The unnamed stream truncates the file and is closed at the end of this statement, so the bytes
// are on disk when the call returns.
void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Each test gets its own TempFolder holding a password file, plus 2 MiB of pattern text to use as
// content.
class CliRemoveSourceTest : public ::testing::Test {
 protected:
  TempFolder folder;
  // folder is declared first, and members are initialized in declaration order, so folder.File is
  // usable here.
  const std::string password = folder.File("pw");
  // 2 << 20 = 2097152 bytes.
  const std::string content = testing::PatternText(2 << 20, 11);

  void SetUp() override { WriteAll(password, "secret kx7mpq\n"); }

  // Runs the program with empty standard input. The hook runs in the child, as in RunCli: it sets
  // the language first, then runs the test's own setUp, which is copied into the hook.
  [[nodiscard]] ChildResult Cli(std::vector<std::string> arguments, const std::function<void()>& setUp = {}) const {
    arguments.insert(arguments.begin(), ZORVANEL_CLI_PATH);
    return testing::RunProgram(arguments, "", [setUp] {
      ::setenv("ZORVANEL_LANGUAGE", "zh", 1);
      if (setUp) setUp();
    });
  }
};

// A round trip: each run removes its source only after its output is written, and the decrypted
// file must match the original bytes.
TEST_F(CliRemoveSourceTest, OneFileGoesOnceItsOutputIsSafeThereAndBack) {
  const std::string plain = folder.File("notes.md");
  WriteAll(plain, content);
  const ChildResult encrypted = Cli({"encrypt", "--remove-source", "-p", password, plain, folder.File("notes.enc")});
  EXPECT_EQ(encrypted.exitCode, 0) << encrypted.standardError;
  EXPECT_FALSE(std::filesystem::exists(plain));

  const ChildResult decrypted = Cli({"decrypt", "--remove-source", "-p", password, folder.File("notes.enc"), plain});
  EXPECT_EQ(decrypted.exitCode, 0) << decrypted.standardError;
  EXPECT_FALSE(std::filesystem::exists(folder.File("notes.enc")));
  EXPECT_EQ(ReadAll(plain), content);
}

TEST_F(CliRemoveSourceTest, ABatchRemovesEachSourceThatIsSafeAndKeepsTheOneWithAnotherName) {
  std::filesystem::create_directories(folder.File("docs/sub"));
  WriteAll(folder.File("docs/a.txt"), content);
  WriteAll(folder.File("docs/sub/b.txt"), "b");
  WriteAll(folder.File("docs/linked.txt"), "linked");
  // A second name gives linked.txt a link count of two. That source alone is kept and reported,
  // while the other two go.
  std::filesystem::create_hard_link(folder.File("docs/linked.txt"), folder.File("second name"));

  const ChildResult run = Cli({"encrypt", "-q", "--remove-source", "-p", password, "-t", folder.File("out"),
                               folder.File("docs")});
  // One kept source makes the batch end with 2. With -q, the kept line is all of standard error.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.standardError, folder.File("docs/linked.txt") + ": 源文件还有其他硬链接，未删除！\n");
  EXPECT_FALSE(std::filesystem::exists(folder.File("docs/a.txt")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("docs/sub/b.txt")));
  EXPECT_EQ(ReadAll(folder.File("docs/linked.txt")), "linked");
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("docs/sub")));  // folders stay

  // The first run's outputs, linked.txt's among them, decrypt back. The expected output names swap
  // the encrypt prefix for the decrypt one.
  const ChildResult back = Cli({"decrypt", "-q", "--remove-source", "-p", password, "-t", folder.File("back"),
                                folder.File("out/docs")});
  EXPECT_EQ(back.exitCode, 0) << back.standardError;
  // Using EXPECT_TRUE with == keeps gtest from printing two 2 MiB strings if they differ.
  EXPECT_TRUE(ReadAll(folder.File("back/docs/已解密_a.txt")) == content);
  EXPECT_EQ(ReadAll(folder.File("back/docs/sub/已解密_b.txt")), "b");
  // decrypt removed its encrypted sources too.
  EXPECT_FALSE(std::filesystem::exists(folder.File("out/docs/已加密_a.txt")));
}

TEST_F(CliRemoveSourceTest, AFailedOutputKeepsTheSource) {
  const std::string plain = folder.File("notes.md");
  WriteAll(plain, content);
  // A missing output folder fails with exit 6.
  const ChildResult noFolder =
      Cli({"encrypt", "--remove-source", "-p", password, plain, folder.File("missing/notes.enc")});
  EXPECT_EQ(noFolder.exitCode, 6);
  // The hook limits file size in the child to 64 << 10 = 65536 bytes, far below the 2 MiB content,
  // so writing fails partway through.
  const ChildResult fullDisk = Cli({"encrypt", "--remove-source", "-p", password, plain, folder.File("notes.enc")},
                                   [] { testing::LimitFileSize(64 << 10); });
  EXPECT_EQ(fullDisk.exitCode, 6);
  EXPECT_EQ(fullDisk.standardError, "写入加密文件失败！\n");
  // After both failures the source is intact, and no partial output is left under the final name.
  EXPECT_EQ(ReadAll(plain), content);
  EXPECT_FALSE(std::filesystem::exists(folder.File("notes.enc")));
}

TEST_F(CliRemoveSourceTest, AKilledRunKeepsTheSource) {
  const std::string plain = folder.File("big.bin");
  // 200 << 20 = 209715200 bytes, large enough that the run is normally still going 150 ms in.
  WriteAll(plain, testing::PatternText(200 << 20, 12));
  // SIGKILL cannot be caught, so big.enc being absent after it means the output gets its final
  // name only once complete. SIGINT and SIGTERM must leave the same result.
  for (const int signalNumber : {SIGKILL, SIGINT, SIGTERM}) {
    SCOPED_TRACE(signalNumber);
    const pid_t child = ::fork();
    // The child execs with no language set, so only the files are checked, not the messages. 127
    // marks a failed exec.
    if (child == 0) {
      ::execl(ZORVANEL_CLI_PATH, ZORVANEL_CLI_PATH, "encrypt", "-q", "--remove-source", "-p", password.c_str(),
              plain.c_str(), folder.File("big.enc").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ::kill(child, signalNumber);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A run that finished first has rightly removed its source, so the checks would not apply.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) GTEST_SKIP() << "finished before the signal arrived";
    EXPECT_TRUE(std::filesystem::exists(plain));
    EXPECT_FALSE(std::filesystem::exists(folder.File("big.enc")));
  }
}

TEST_F(CliRemoveSourceTest, ASourceTheUserMayNotRemoveStaysAndTheLineSaysSo) {
  if (!testing::CanDropRoot()) GTEST_SKIP() << "cannot give up root here";
  // The source's folder is root's; the output's folder is open to all.
  const std::string locked = folder.File("locked");
  const std::string open = folder.File("open");
  std::filesystem::create_directories(locked);
  std::filesystem::create_directories(open);
  WriteAll(folder.File("locked/notes.md"), content);
  ::chmod(folder.path().c_str(), 0755);
  ::chmod(locked.c_str(), 0755);
  ::chmod(open.c_str(), 0777);
  ::chmod(password.c_str(), 0644);
  ::chmod(folder.File("locked/notes.md").c_str(), 0644);

  // DropRoot runs inside the child, after the language is set.
  const ChildResult run = Cli({"encrypt", "--remove-source", "-p", password, folder.File("locked/notes.md"),
                               folder.File("open/notes.enc")},
                              &testing::DropRoot);
  // The output is kept and the source stays, and exit 2 says not everything was done.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.standardError, "无权删除源文件，源文件未删除！\n");
  EXPECT_EQ(ReadAll(folder.File("locked/notes.md")), content);
  EXPECT_TRUE(std::filesystem::exists(folder.File("open/notes.enc")));
}

// The folder the run works in: relative paths in the cases below are its.
std::function<void()> InFolder(const TempFolder& folder) {
  // The path is copied as a string, so the hook does not refer to the TempFolder object. Exit 98
  // marks a failed chdir.
  return [path = folder.path().string()] {
    if (::chdir(path.c_str()) != 0) ::_exit(98);
  };
}

// symlink_status looks at the link itself, so this holds even when the file it names is gone.
bool IsSymlink(const std::string& path) { return std::filesystem::is_symlink(std::filesystem::symlink_status(path)); }

// The file a password is read from is worked on like any other source but
// never removed: the outputs would be locked by a password whose only copy
// is inside them. However the run reaches it.
struct PasswordFileCase {
  // The test name, used by the instantiation below.
  const char* name;
  const char* passwordAt;   // where the password file is made
  const char* otherNameAt;  // another name for it, or nullptr
  bool hardLink;            // that name a hard link, else a symbolic link
  bool passwordOnInput;     // -p -, standard input reading the password file
  std::vector<std::string> arguments;
  const char* outputs;  // what to verify with the password afterwards
  // The exact standard error the run must produce.
  const char* said;
};

// Each row reaches the same password file by a different route: inside a walked folder, as the
// only source, listed among others, through a symbolic or hard link, or as standard input with -p
// -. The reported name is the one the run reached it by, such as docs/key.
const PasswordFileCase kPasswordFileCases[] = {
    {"InAWalkedFolder", "docs/pw.txt", nullptr, false, false,
     {"encrypt", "-q", "--remove-source", "-p", "docs/pw.txt", "-t", "out", "docs"}, "out",
     "docs/pw.txt: 源文件是密码文件，未删除！\n"},
    {"NamedAsTheSource", "pw.txt", nullptr, false, false,
     {"encrypt", "--remove-source", "-p", "pw.txt", "pw.txt", "pw.enc"}, "pw.enc", "源文件是密码文件，未删除！\n"},
    {"Listed", "pw.txt", nullptr, false, false,
     {"encrypt", "-q", "--remove-source", "-p", "pw.txt", "-t", "out", "docs/a.txt", "pw.txt"}, "out",
     "pw.txt: 源文件是密码文件，未删除！\n"},
    {"ThroughASymbolicLinkInAWalkedFolder", "pw.txt", "docs/key", false, false,
     {"encrypt", "-q", "--remove-source", "-p", "pw.txt", "-t", "out", "docs"}, "out",
     "docs/key: 源文件是密码文件，未删除！\n"},
    {"GivenToPThroughASymbolicLink", "pw.txt", "key", false, false,
     {"encrypt", "--remove-source", "-p", "key", "pw.txt", "pw.enc"}, "pw.enc", "源文件是密码文件，未删除！\n"},
    {"ThroughAHardLinkInAWalkedFolder", "pw.txt", "docs/key", true, false,
     {"encrypt", "-q", "--remove-source", "-p", "pw.txt", "-t", "out", "docs"}, "out",
     "docs/key: 源文件是密码文件，未删除！\n"},
    {"OnStandardInput", "docs/pw.txt", nullptr, false, true,
     {"encrypt", "-q", "--remove-source", "-p", "-", "-t", "out", "docs"}, "out",
     "docs/pw.txt: 源文件是密码文件，未删除！\n"},
};

// Lets gtest show a row by its name in messages, rather than as raw bytes.
void PrintTo(const PasswordFileCase& row, std::ostream* out) { *out << row.name; }

class PasswordFileKeptTest : public ::testing::TestWithParam<PasswordFileCase> {};

TEST_P(PasswordFileKeptTest, IsWorkedOnButKept) {
  const PasswordFileCase& row = GetParam();
  TempFolder folder;
  // elsewhere holds a second copy of the password outside the run's folder, so the later verify
  // does not rely on the file under test.
  TempFolder elsewhere;
  std::filesystem::create_directories(folder.File("docs"));
  WriteAll(folder.File("docs/a.txt"), "a");
  WriteAll(folder.File(row.passwordAt), "secret kx7mpq\n");
  WriteAll(elsewhere.File("pw"), "secret kx7mpq\n");
  // The other name refers to the password file in folder: a hard link shares its content, while a
  // symbolic link only names its path.
  if (row.otherNameAt != nullptr && row.hardLink) {
    std::filesystem::create_hard_link(folder.File(row.passwordAt), folder.File(row.otherNameAt));
  } else if (row.otherNameAt != nullptr) {
    std::filesystem::create_symlink(folder.File(row.passwordAt), folder.File(row.otherNameAt));
  }
  std::vector<std::string> arguments = row.arguments;
  arguments.insert(arguments.begin(), ZORVANEL_CLI_PATH);
  const std::string passwordFile = folder.File(row.passwordAt);
  // In the child: the language, then the run's folder, then, for -p - rows, the password file as
  // standard input. Exit 97 marks a failure to open or redirect it.
  const ChildResult run = testing::RunProgram(arguments, "", [&, inFolder = InFolder(folder)] {
    ::setenv("ZORVANEL_LANGUAGE", "zh", 1);
    inFolder();
    if (!row.passwordOnInput) return;
    const int input = ::open(passwordFile.c_str(), O_RDONLY);
    if (input < 0 || ::dup2(input, STDIN_FILENO) < 0) ::_exit(97);
  });

  // 2: the run did its work but kept a source.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.standardError, row.said);
  EXPECT_EQ(ReadAll(folder.File(row.passwordAt)), "secret kx7mpq\n") << "the password file is there, unchanged";
  // Exit 0 from verify over all the outputs shows every output opens with the same password.
  const ChildResult verified = testing::RunProgram(
      {ZORVANEL_CLI_PATH, "verify", "-q", "-p", elsewhere.File("pw"), folder.File(row.outputs)}, "");
  EXPECT_EQ(verified.exitCode, 0) << "every output opens with the password: " << verified.standardError;
}

INSTANTIATE_TEST_SUITE_P(PasswordFile, PasswordFileKeptTest, ::testing::ValuesIn(kPasswordFileCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A source named through a symbolic link stays, and so does the file the
// link points to, inside or outside what was named; as does a file of the
// run that a link of the run points to.
struct LinkCase {
  const char* name;
  const char* command;
  const char* linkAt;
  const char* pointsTo;  // relative to the link's folder
  const char* fileAt;    // the file it points to
  std::vector<std::string> arguments;
  const char* said;
};

// The first two rows differ only in where the link points. When the file lies inside the walked
// folder, the run reaches it a second time, and it gets its own line. The last two rows name the
// link directly, for encrypt and for decrypt.
const LinkCase kLinkCases[] = {
    {"ToAFileOutsideTheWalkedFolder", "encrypt", "docs/link.txt", "../outside.txt", "outside.txt",
     {"-t", "out", "docs"}, "docs/link.txt: 源文件是链接，链接和它指向的文件都未删除！\n"},
    {"ToAFileInsideTheWalkedFolder", "encrypt", "docs/link.txt", "real.txt", "docs/real.txt", {"-t", "out", "docs"},
     "docs/link.txt: 源文件是链接，链接和它指向的文件都未删除！\n"
     "docs/real.txt: 源文件是本次处理中某个链接指向的文件，未删除！\n"},
    {"NamedOnItsOwn", "encrypt", "link.txt", "docs/real.txt", "docs/real.txt", {"link.txt", "link.enc"},
     "源文件是链接，链接和它指向的文件都未删除！\n"},
    {"NamedOnItsOwnToDecrypt", "decrypt", "link.enc", "docs/real.enc", "docs/real.enc", {"link.enc", "back.txt"},
     "源文件是链接，链接和它指向的文件都未删除！\n"},
};

void PrintTo(const LinkCase& row, std::ostream* out) { *out << row.name; }

class LinkKeptTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkKeptTest, TheLinkAndItsFileStay) {
  const LinkCase& row = GetParam();
  TempFolder folder;
  std::filesystem::create_directories(folder.File("docs"));
  WriteAll(folder.File("pw"), "secret kx7mpq\n");
  WriteAll(folder.File("docs/a.txt"), "a");
  // decrypt needs a real encrypted file where the link points, so an ordinary encrypt run makes
  // one from plain.
  if (std::string_view(row.command) == "decrypt") {
    WriteAll(folder.File("plain"), "linked");
    ASSERT_EQ(testing::RunProgram({ZORVANEL_CLI_PATH, "encrypt", "-q", "-p", folder.File("pw"), folder.File("plain"),
                                   folder.File(row.fileAt)}, "").exitCode, 0);
  } else {
    WriteAll(folder.File(row.fileAt), "linked");
  }
  // Kept so the linked file can be compared byte for byte afterwards.
  const std::string before = ReadAll(folder.File(row.fileAt));
  // The link's text is row.pointsTo as given, so it resolves relative to the link's own folder.
  std::filesystem::create_symlink(row.pointsTo, folder.File(row.linkAt));
  // -p pw and the rows' relative paths rely on the hook moving the child into folder.
  std::vector<std::string> arguments = {ZORVANEL_CLI_PATH, row.command, "-q", "--remove-source", "-p", "pw"};
  arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
  const ChildResult run = testing::RunProgram(arguments, "", [inFolder = InFolder(folder)] {
    ::setenv("ZORVANEL_LANGUAGE", "zh", 1);
    inFolder();
  });

  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.standardError, row.said);
  EXPECT_TRUE(IsSymlink(folder.File(row.linkAt))) << "the link stays";
  EXPECT_EQ(ReadAll(folder.File(row.fileAt)), before) << "the file it points to stays";
}

INSTANTIATE_TEST_SUITE_P(Links, LinkKeptTest, ::testing::ValuesIn(kLinkCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A folder's permissions that rm does not mind do not keep a source either:
// an output folder that may be written but not read (a drop box), whose
// entries cannot be flushed through the folder itself, and a source folder
// that may be entered but not listed. Root reads and lists every folder
// whatever its mode, so these run as an ordinary user.
struct FolderModeCase {
  const char* name;
  const char* folder;
  mode_t mode;
  const char* source;
  const char* target;
};

// 0333 leaves out the read bit for everyone. 0311 gives the owner write and search and everyone
// else search only. Neither lets anyone list the folder.
const FolderModeCase kFolderModeCases[] = {
    {"OutputIntoAWriteOnlyFolder", "drop", 0333, "notes.md", "drop/notes.enc"},
    {"SourceInAFolderThatCannotBeListed", "hidden", 0311, "hidden/notes.md", "notes.enc"},
};

void PrintTo(const FolderModeCase& row, std::ostream* out) { *out << row.name; }

class FolderModeTest : public ::testing::TestWithParam<FolderModeCase> {};

TEST_P(FolderModeTest, DoesNotKeepTheSource) {
  const FolderModeCase& row = GetParam();
  // As root, the run must give up root for the modes to take effect.
  if (::geteuid() == 0 && !testing::CanDropRoot()) GTEST_SKIP() << "root lists every folder; cannot give up root here";
  TempFolder folder;
  std::filesystem::create_directories(folder.File(row.folder));
  WriteAll(folder.File("pw"), "secret kx7mpq\n");
  WriteAll(folder.File(row.source), "notes");
  // Ownership is changed only when the test runs as root.
  const auto ownedByNobody = [&](const std::string& path) {
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
  };
  for (const char* path : {"", "pw", row.source, row.folder}) ownedByNobody(folder.File(path));
  ::chmod(folder.File(row.folder).c_str(), row.mode);

  // The folder's mode is set back to 0755 right after the run, so the checks below and
  // TempFolder's cleanup can list it.
  const ChildResult run = testing::RunProgram(
      {ZORVANEL_CLI_PATH, "encrypt", "-q", "--remove-source", "-p", "pw", row.source, row.target}, "",
      [inFolder = InFolder(folder)] {
        ::setenv("ZORVANEL_LANGUAGE", "zh", 1);
        // Root is given up before the chdir, so the child enters the folder as an ordinary user.
        testing::DropRoot();
        inFolder();
      });
  ::chmod(folder.File(row.folder).c_str(), 0755);

  // Success with an empty standard error: neither mode is a reason to keep the source.
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_EQ(run.standardError, "");
  EXPECT_FALSE(std::filesystem::exists(folder.File(row.source)));
  const ChildResult verified =
      testing::RunProgram({ZORVANEL_CLI_PATH, "verify", "-q", "-p", folder.File("pw"), folder.File(row.target)}, "");
  EXPECT_EQ(verified.exitCode, 0) << verified.standardError;
}

INSTANTIATE_TEST_SUITE_P(FolderModes, FolderModeTest, ::testing::ValuesIn(kFolderModeCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Interrupted between naming an output and removing its source, a batch
// tells that file as kept, never as done: every file told done has lost its
// source, and no file whose source is there is told done.
TEST_F(CliRemoveSourceTest, AnInterruptedBatchTellsNoKeptSourceAsDone) {
  std::vector<std::string> arguments = {ZORVANEL_CLI_PATH, "encrypt", "--remove-source", "-p", password, "-t",
                                        folder.File("out")};
  // Three files of 48 << 20 = 50331648 bytes each, so one output takes long enough to be caught
  // between naming and removal.
  for (const char* name : {"f1.bin", "f2.bin", "f3.bin"}) {
    WriteAll(folder.File(name), testing::PatternText(48 << 20, 13));
    arguments.push_back(folder.File(name));
  }
  // Standard error goes to a file rather than a pipe, so the parent can read all the child said
  // after it is stopped.
  const std::string errors = folder.File("errors");
  const pid_t child = ::fork();
  if (child == 0) {
    const int errorOutput = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(errorOutput, STDERR_FILENO);
    ::setenv("ZORVANEL_LANGUAGE", "zh", 1);
    ::setenv("ZORVANEL_WORKERS", "1", 1);
    // argv points into the child's copy of arguments, which lives until execv replaces the
    // process.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(ZORVANEL_CLI_PATH, argv.data());
    ::_exit(127);
  }
  ASSERT_GT(child, 0);
  // The first output is named; its source is about to be checked and removed.
  const std::string firstNamed = folder.File("out/已加密_f1.bin");
  // Polls every 200 µs for up to 30 s, so SIGINT lands soon after the first output name appears.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!std::filesystem::exists(firstNamed) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ::kill(child, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Only a child ended by the signal is judged.
  if (WIFEXITED(status)) GTEST_SKIP() << "finished before the signal arrived";

  const std::string told = ReadAll(errors);
  for (const char* name : {"f1.bin", "f2.bin", "f3.bin"}) {
    SCOPED_TRACE(name);
    const std::string source = folder.File(name);
    // A line made of the source path and the creating phrase counts as telling that file done.
    const bool toldDone = told.find(source + ": 创建加密文件") != std::string::npos;
    // The rule holds both ways: a source still present must not be told done, and a removed source
    // must have some line naming it.
    if (std::filesystem::exists(source)) {
      EXPECT_FALSE(toldDone) << told;
    } else {
      EXPECT_TRUE(told.find(source + ": ") != std::string::npos) << "a source that went is told: " << told;
    }
  }
  // f1's output was named before the signal, so f1 must appear in what was told, whether kept or
  // done.
  EXPECT_NE(told.find("f1.bin: "), std::string::npos) << "the named output is told: " << told;
}

}  // namespace
}  // namespace zorvanel
