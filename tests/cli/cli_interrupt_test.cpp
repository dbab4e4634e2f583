// zorvanel-cli interrupted in the middle of a file: whatever the signal, the
// folder is left as it was, with no partial or temporary output.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::TempFolder;

// Large enough that encrypting it takes a while, sparse so making it is instant.
constexpr off_t kSourceSize = off_t{512} << 20;

// True once the output has taken its first bytes: by then the program has
// long registered it, so the signal meets a file the program knows about.
bool HasTemporaryFile(const TempFolder& folder) {
  for (const std::string& name : folder.Names()) {
    std::error_code ignored;
    if (name != "source.bin" && std::filesystem::file_size(folder.path() / name, ignored) > 0) return true;
  }
  return false;
}

pid_t StartEncrypt(const TempFolder& folder, const std::string& passwordFile) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, STDERR_FILENO);
    ::execl(ZORVANEL_CLI_PATH, "zorvanel-cli", "encrypt", "-q", "-p", passwordFile.c_str(),
            folder.File("source.bin").c_str(), folder.File("source.enc").c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

TEST(CliInterruptTest, InterruptedEncryptLeavesNoPartialFile) {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signalNumber));
    TempFolder folder;
    TempFolder elsewhere;
    testing::WriteBytes(elsewhere.File("pw"), {'p', 'w', '\n'});
    const int source = ::open(folder.File("source.bin").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::ftruncate(source, kSourceSize), 0);
    ::close(source);

    const pid_t child = StartEncrypt(folder, elsewhere.File("pw"));
    ASSERT_GT(child, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!HasTemporaryFile(folder) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(HasTemporaryFile(folder)) << "the output never appeared";
    ::kill(child, signalNumber);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    if (WIFEXITED(status)) GTEST_SKIP() << "finished before the signal arrived";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"source.bin"});
  }
}

// A run over several files stopped in its last file keeps the files it
// finished and leaves nothing of the unfinished one.
TEST(CliInterruptTest, InterruptedBatchKeepsTheFinishedFiles) {
  TempFolder folder;
  testing::WriteBytes(folder.File("pw"), {'p', 'w', '\n'});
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
    ::execl(ZORVANEL_CLI_PATH, "zorvanel-cli", "encrypt", "-q", "-p", folder.File("pw").c_str(), "-t", out.c_str(),
            folder.File("first.txt").c_str(), folder.File("second.txt").c_str(), folder.File("big.bin").c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(child, 0);
  const auto bigUnderWay = [&] {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(out, ignored)) {
      if (entry.path().filename().string().starts_with(".") && entry.file_size(ignored) > 0) return true;
    }
    return false;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!bigUnderWay() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(bigUnderWay()) << "the last output never appeared";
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
