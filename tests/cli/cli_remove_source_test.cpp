// zorvanel-cli --remove-source as a process: the source goes when its output
// is safe, one file or a batch; it stays, with a line saying why and an exit
// code saying so, when the output fails (a missing folder, a full disk, a
// kill), when it has another name, or when the user may not remove it.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class CliRemoveSourceTest : public ::testing::Test {
 protected:
  TempFolder folder;
  const std::string password = folder.File("pw");
  const std::string content = testing::PatternText(2 << 20, 11);

  void SetUp() override { WriteAll(password, "secret kx7mpq\n"); }

  [[nodiscard]] ChildResult Cli(std::vector<std::string> arguments, const std::function<void()>& setUp = {}) const {
    arguments.insert(arguments.begin(), ZORVANEL_CLI_PATH);
    return testing::RunProgram(arguments, "", [setUp] {
      ::setenv("ZORVANEL_LANGUAGE", "zh", 1);
      if (setUp) setUp();
    });
  }
};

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
  std::filesystem::create_hard_link(folder.File("docs/linked.txt"), folder.File("second name"));

  const ChildResult run = Cli({"encrypt", "-q", "--remove-source", "-p", password, "-t", folder.File("out"),
                               folder.File("docs")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.standardError, folder.File("docs/linked.txt") + ": 源文件还有其他硬链接，未删除！\n");
  EXPECT_FALSE(std::filesystem::exists(folder.File("docs/a.txt")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("docs/sub/b.txt")));
  EXPECT_EQ(ReadAll(folder.File("docs/linked.txt")), "linked");
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("docs/sub")));  // folders stay

  const ChildResult back = Cli({"decrypt", "-q", "--remove-source", "-p", password, "-t", folder.File("back"),
                                folder.File("out/docs")});
  EXPECT_EQ(back.exitCode, 0) << back.standardError;
  EXPECT_TRUE(ReadAll(folder.File("back/docs/已解密_a.txt")) == content);
  EXPECT_EQ(ReadAll(folder.File("back/docs/sub/已解密_b.txt")), "b");
  EXPECT_FALSE(std::filesystem::exists(folder.File("out/docs/已加密_a.txt")));
}

TEST_F(CliRemoveSourceTest, AFailedOutputKeepsTheSource) {
  const std::string plain = folder.File("notes.md");
  WriteAll(plain, content);
  const ChildResult noFolder =
      Cli({"encrypt", "--remove-source", "-p", password, plain, folder.File("missing/notes.enc")});
  EXPECT_EQ(noFolder.exitCode, 6);
  const ChildResult fullDisk = Cli({"encrypt", "--remove-source", "-p", password, plain, folder.File("notes.enc")},
                                   [] { testing::LimitFileSize(64 << 10); });
  EXPECT_EQ(fullDisk.exitCode, 6);
  EXPECT_EQ(fullDisk.standardError, "写入加密文件失败！\n");
  EXPECT_EQ(ReadAll(plain), content);
  EXPECT_FALSE(std::filesystem::exists(folder.File("notes.enc")));
}

TEST_F(CliRemoveSourceTest, AKilledRunKeepsTheSource) {
  const std::string plain = folder.File("big.bin");
  WriteAll(plain, testing::PatternText(200 << 20, 12));
  for (const int signalNumber : {SIGKILL, SIGINT, SIGTERM}) {
    SCOPED_TRACE(signalNumber);
    const pid_t child = ::fork();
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

  const ChildResult run = Cli({"encrypt", "--remove-source", "-p", password, folder.File("locked/notes.md"),
                               folder.File("open/notes.enc")},
                              &testing::DropRoot);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.standardError, "无权删除源文件，源文件未删除！\n");
  EXPECT_EQ(ReadAll(folder.File("locked/notes.md")), content);
  EXPECT_TRUE(std::filesystem::exists(folder.File("open/notes.enc")));
}

}  // namespace
}  // namespace zorvanel
