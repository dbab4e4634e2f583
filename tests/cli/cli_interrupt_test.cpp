// zorvanel-cli ended in the middle of a file: whatever the signal, including
// those no handler can catch (SIGKILL) and those it has no handler for, the
// folder is left as it was, with no partial or hidden output. And a file that
// appears at the target while the job runs is left alone.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/file_encryption.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::TempFolder;

// Large enough that the work takes a while, sparse so making it is instant.
constexpr off_t kSourceSize = off_t{512} << 20;
constexpr char kPassword[] = "pw";

void MakeSparseFile(const std::string& path, off_t size) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(::ftruncate(descriptor, size), 0);
  ::close(descriptor);
}

// True once the child holds an output file in folder that has taken its first
// bytes. The output may have no name while it is written, so the child's open
// files are looked at, not the folder: a regular file in the folder (an
// unnamed one shows as "FOLDER/#INODE (deleted)") that is none of the files
// that were there before.
bool OutputHasBytes(pid_t child, const TempFolder& folder, const std::vector<std::string>& before) {
  const std::string inFolder = folder.path().string() + "/";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(child) + "/fd", error)) {
    std::error_code unreadable;
    const std::string opened = std::filesystem::read_symlink(entry.path(), unreadable).string();
    if (unreadable || opened.rfind(inFolder, 0) != 0) continue;
    struct stat status {};
    if (::stat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0) continue;
    bool known = false;
    for (const std::string& name : before) {
      struct stat existing {};
      known = known || (::stat(folder.File(name).c_str(), &existing) == 0 && existing.st_ino == status.st_ino);
    }
    if (!known) return true;
  }
  return false;
}

pid_t StartCli(const std::string& command, const std::string& passwordFile, const std::string& source,
               const std::string& target, int errorOutput) {
  const pid_t child = ::fork();
  if (child == 0) {
    // SIGQUIT would leave a core file; no core here.
    const struct rlimit noCore {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::dup2(errorOutput, STDERR_FILENO);
    ::setenv("ZORVANEL_LANGUAGE", "zh", 1);
    ::execl(ZORVANEL_CLI_PATH, "zorvanel-cli", command.c_str(), "-q", "-p", passwordFile.c_str(), source.c_str(),
            target.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

// Starts zorvanel-cli with arguments, its standard error to errorOutput.
pid_t StartCliWith(const std::vector<std::string>& arguments, int errorOutput) {
  std::vector<char*> argv;
  static char program[] = "zorvanel-cli";
  argv.push_back(program);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(errorOutput, STDERR_FILENO);
    ::setenv("ZORVANEL_LANGUAGE", "zh", 1);
    ::execv(ZORVANEL_CLI_PATH, argv.data());
    ::_exit(127);
  }
  return child;
}

// Waits (at most 20 seconds) until the child's output has bytes.
bool WaitForOutput(pid_t child, const TempFolder& folder, const std::vector<std::string>& before) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!OutputHasBytes(child, folder, before) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return OutputHasBytes(child, folder, before);
}

struct Job {
  const char* command;
  const char* source;
};

constexpr Job kJobs[] = {{"encrypt", "source.bin"}, {"decrypt", "source.enc"}};

class CliInterruptTest : public ::testing::Test {
 protected:
  // One large source and its encrypted form, made once for all cases.
  static void SetUpTestSuite() {
    sources_ = new TempFolder;
    MakeSparseFile(sources_->File("source.bin"), kSourceSize);
    testing::WriteBytes(sources_->File("pw"), {'p', 'w', '\n'});
    const EncryptOutcome made =
        EncryptFileTo(SystemFiles(), sources_->File("source.bin"), sources_->File("source.enc"), kPassword, nullptr);
    ASSERT_EQ(static_cast<int>(made), static_cast<int>(EncryptOutcome::Written)) << "the encrypted source";
  }
  static void TearDownTestSuite() {
    delete sources_;
    sources_ = nullptr;
  }

  // The job's source, linked into folder (no copy of half a gigabyte).
  static void PlaceSource(const TempFolder& folder, const Job& job) {
    ASSERT_EQ(::link(sources_->File(job.source).c_str(), folder.File(job.source).c_str()), 0);
  }

  static std::string PasswordFile() { return sources_->File("pw"); }

  static TempFolder* sources_;
};

TempFolder* CliInterruptTest::sources_ = nullptr;

TEST_F(CliInterruptTest, EndedMidJobLeavesTheFolderAsItWas) {
  const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  int finishedFirst = 0;
  for (const Job& job : kJobs) {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGKILL, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM}) {
      SCOPED_TRACE(std::string(job.command) + " ended by " + ::strsignal(signalNumber));
      TempFolder folder;
      PlaceSource(folder, job);
      const std::vector<std::string> before = folder.Names();

      const pid_t child = StartCli(job.command, PasswordFile(), folder.File(job.source), folder.File("out"), devNull);
      ASSERT_GT(child, 0);
      ASSERT_TRUE(WaitForOutput(child, folder, before)) << "the output never took bytes";
      ::kill(child, signalNumber);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);

      if (WIFEXITED(status)) {
        ++finishedFirst;  // nothing to learn from a job that was done
        continue;
      }
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber);
      EXPECT_EQ(folder.Names(), before) << "hidden names count too";
    }
  }
  ::close(devNull);
  if (finishedFirst == 16) GTEST_SKIP() << "every job finished before its signal arrived";
}

// A run over many files stopped before its first output was named has made
// no folder, however deep its target folder: the output waited, unnamed, in
// the nearest folder that exists.
TEST_F(CliInterruptTest, AnInterruptedRunMakesNoFolder) {
  const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  for (const int signalNumber : {SIGINT, SIGTERM, SIGKILL}) {
    SCOPED_TRACE(::strsignal(signalNumber));
    TempFolder folder;
    PlaceSource(folder, kJobs[0]);
    const std::vector<std::string> before = folder.Names();
    const pid_t child = StartCliWith(
        {"encrypt", "-q", "-p", PasswordFile(), "-t", folder.File("out/deep"), folder.File(kJobs[0].source)}, devNull);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(WaitForOutput(child, folder, before)) << "the output never took bytes";
    ::kill(child, signalNumber);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status)) continue;  // done before the signal: nothing to learn
    EXPECT_EQ(folder.Names(), before);
  }
  ::close(devNull);
}

// A failing run never takes away a folder that another job is writing into:
// run A fails while job B, started meanwhile, writes its still unnamed
// output into the folder A's outputs were to go to. B ends whole.
TEST_F(CliInterruptTest, AFailingRunNeverRemovesAFolderAnotherJobWritesInto) {
  TempFolder folder;
  TempFolder logs;
  // B's source is six times A's, so B is still writing when A fails.
  MakeSparseFile(folder.File("large.bin"), off_t{96} << 20);
  // A tampered encrypted file large enough that checking it takes a while.
  MakeSparseFile(folder.File("medium.bin"), off_t{16} << 20);
  ASSERT_EQ(EncryptFileTo(SystemFiles(), folder.File("medium.bin"), folder.File("tampered.enc"), kPassword, nullptr),
            EncryptOutcome::Written);
  const int tampered = ::open(folder.File("tampered.enc").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_EQ(::pwrite(tampered, "!", 1, (off_t{16} << 20) - 1), 1);
  ::close(tampered);
  const std::vector<std::string> before = folder.Names();
  const int errorOutput = ::open(logs.File("stderr").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);

  const pid_t runA = StartCliWith({"decrypt", "-q", "-p", PasswordFile(), "-t", folder.File("out"),
                                   folder.File("tampered.enc")},
                                  errorOutput);
  ASSERT_GT(runA, 0);
  ASSERT_TRUE(WaitForOutput(runA, folder, before)) << "run A never began its output";
  std::filesystem::create_directories(folder.path() / "out");
  const pid_t jobB = StartCli("encrypt", PasswordFile(), folder.File("large.bin"), folder.File("out/b.enc"), errorOutput);
  ASSERT_GT(jobB, 0);
  int statusA = 0;
  int statusB = 0;
  ASSERT_EQ(::waitpid(runA, &statusA, 0), runA);
  ASSERT_EQ(::waitpid(jobB, &statusB, 0), jobB);
  ::close(errorOutput);
  const std::vector<std::uint8_t> said = testing::ReadBytes(logs.File("stderr"));
  EXPECT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 5);
  EXPECT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0) << std::string(said.begin(), said.end());
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / "out/b.enc"));
}

TEST_F(CliInterruptTest, FileAppearingAtTheTargetMidJobIsLeftAloneAndTheJobFails) {
  for (const Job& job : kJobs) {
    SCOPED_TRACE(job.command);
    TempFolder folder;
    TempFolder logs;
    PlaceSource(folder, job);
    const std::vector<std::string> before = folder.Names();
    const int errorOutput = ::open(logs.File("stderr").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(errorOutput, 0);

    const pid_t child = StartCli(job.command, PasswordFile(), folder.File(job.source), folder.File("out"), errorOutput);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(WaitForOutput(child, folder, before)) << "the output never took bytes";
    testing::WriteBytes(folder.File("out"), {'t', 'h', 'e', 'i', 'r', 's'});
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(errorOutput);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::vector<std::uint8_t> said = testing::ReadBytes(logs.File("stderr"));
    EXPECT_EQ(std::string(said.begin(), said.end()), "目标文件“" + folder.File("out") + "”已经存在！\n");
    EXPECT_EQ(testing::ReadBytes(folder.File("out")), (std::vector<std::uint8_t>{'t', 'h', 'e', 'i', 'r', 's'}));
    std::vector<std::string> after = before;
    after.push_back("out");
    std::sort(after.begin(), after.end());
    EXPECT_EQ(folder.Names(), after);
  }
}

// A run over several files stopped in its last file keeps the files it
// finished and leaves nothing of the unfinished one.
TEST(CliBatchInterruptTest, InterruptedBatchKeepsTheFinishedFiles) {
  TempFolder folder;
  testing::WriteBytes(folder.File("pw"), {'s', 'e', 'c', 'r', 'e', 't', ' ', 'k', 'x', '7', 'm', 'p', 'q', '\n'});
  testing::WriteBytes(folder.File("first.txt"), {'1'});
  testing::WriteBytes(folder.File("second.txt"), {'2'});
  const int source = ::open(folder.File("big.bin").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(::ftruncate(source, kSourceSize), 0);
  ::close(source);
  const std::string out = folder.File("out");

  const pid_t child = ::fork();
  if (child == 0) {
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, STDERR_FILENO);
    ::setenv("ZORVANEL_LANGUAGE", "zh", 1);
    ::execl(ZORVANEL_CLI_PATH, "zorvanel-cli", "encrypt", "-q", "-p", folder.File("pw").c_str(), "-t", out.c_str(),
            folder.File("first.txt").c_str(), folder.File("second.txt").c_str(), folder.File("big.bin").c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(child, 0);
  // The two small files are done once both have their names (side by side,
  // either may finish first); the big file's output may have no name while
  // it is written, so the child's open files tell when it has begun.
  const std::string firstDone = out + "/" + "已加密_first.txt";
  const std::string secondDone = out + "/" + "已加密_second.txt";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!(std::filesystem::exists(firstDone) && std::filesystem::exists(secondDone)) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(WaitForOutput(child, folder, {"pw", "first.txt", "second.txt", "big.bin"}))
      << "the last output never appeared";
  ::kill(child, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (WIFEXITED(status)) GTEST_SKIP() << "finished before the signal arrived";

  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(out)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"已加密_first.txt", "已加密_second.txt"}));
}

}  // namespace
}  // namespace zorvanel

namespace zorvanel {
namespace {

// Several files side by side, the first one large: the small ones behind it
// finish first, and their lines wait for it. Interrupted then, the run tells
// every finished file, in the order given, keeps their outputs whole and
// leaves nothing of the large one.
TEST(CliBatchInterruptTest, InterruptedSideBySideRunTellsEveryFinishedFileInOrder) {
  TempFolder folder;
  testing::WriteBytes(folder.File("pw"), {'s', 'e', 'c', 'r', 'e', 't', ' ', 'k', 'x', '7', 'm', 'p', 'q', '\n'});
  MakeSparseFile(folder.File("big.bin"), kSourceSize);
  std::vector<std::string> arguments = {"encrypt", "-p", "pw", "-t", "out", "big.bin"};
  std::vector<std::string> small;
  for (int index = 10; index < 40; ++index) {
    small.push_back("s" + std::to_string(index) + ".txt");
    testing::WriteBytes(folder.File(small.back()), testing::PatternBytes(static_cast<std::size_t>(index * 97), 5));
    arguments.push_back(small.back());
  }
  const int errors = ::open(folder.File("errors").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(errors, 0);
  std::vector<char*> argv;
  static char program[] = "zorvanel-cli";
  argv.push_back(program);
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(errors, STDERR_FILENO);
    if (::chdir(folder.path().c_str()) != 0) ::_exit(126);
    ::setenv("ZORVANEL_LANGUAGE", "zh", 1);
    ::setenv("ZORVANEL_WORKERS", "3", 1);
    ::execv(ZORVANEL_CLI_PATH, argv.data());
    ::_exit(127);
  }
  ::close(errors);
  ASSERT_GT(child, 0);
  const auto allSmallNamed = [&] {
    return std::all_of(small.begin(), small.end(),
                       [&](const std::string& name) { return std::filesystem::exists(folder.File("out/已加密_" + name)); });
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!allSmallNamed() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(allSmallNamed()) << "the small files were never done";
  ::kill(child, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (WIFEXITED(status)) GTEST_SKIP() << "finished before the signal arrived";

  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  std::string expectedLines;
  for (const std::string& name : small) expectedLines += name + ": 创建加密文件“out/已加密_" + name + "”成功！\n";
  const std::vector<std::uint8_t> told = testing::ReadBytes(folder.File("errors"));
  EXPECT_EQ(std::string(told.begin(), told.end()), expectedLines) << "every finished file, in the order given";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.File("out"))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> expectedNames;
  for (const std::string& name : small) expectedNames.push_back("已加密_" + name);
  EXPECT_EQ(names, expectedNames) << "nothing of the large file";
  for (const std::string& name : small) {
    const std::string alone = folder.File("alone.enc");
    ASSERT_EQ(EncryptFileTo(SystemFiles(), folder.File(name), alone, "secret kx7mpq", nullptr), EncryptOutcome::Written);
    EXPECT_EQ(testing::ReadBytes(folder.File("out/已加密_" + name)), testing::ReadBytes(alone)) << name << " is whole";
  }
}

}  // namespace
}  // namespace zorvanel
