// zorvanel-cli interrupted in the middle of a file: whatever the signal, the
// folder is left as it was, with no partial or temporary output.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zorvanel
