/*
 * Runs a function or a program in a forked child and reports how it ended, with standard input fed
 * from a string and standard output and error caught in temporary files. Run does this for both
 * entry points: it creates the three capture files and writes the input before forking, then the
 * child redirects its streams, sets a time limit and the language, runs setUp and exits with
 * body's result. The parent waits and reads the captures. LimitFileSize and DropRoot are set-ups
 * that exit the child with code 99 when they fail, and CanDropRoot tries DropRoot in a throwaway
 * child.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace zorvanel::testing {
namespace {

constexpr int kSetUpFailed = 99;

// A file the child's standard stream goes to; removed when the run is over.
class CaptureFile {
 public:
  CaptureFile() {
    // mkstemp fills in the XXXXXX in place, so path_ below holds the real name.
    char name[] = "/tmp/zorvanel-child-XXXXXX";
    descriptor_ = ::mkstemp(name);
    path_ = name;
  }
  ~CaptureFile() {
    ::close(descriptor_);
    ::unlink(path_.c_str());
  }
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;

  [[nodiscard]] int descriptor() const { return descriptor_; }
  [[nodiscard]] std::string Contents() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Rewinds after writing; the child inherits the same file offset, so it reads its input from the
  // start.
  void Write(const std::string& text) const {
    if (!text.empty()) (void)::write(descriptor_, text.data(), text.size());
    ::lseek(descriptor_, 0, SEEK_SET);
  }

 private:
  int descriptor_ = -1;
  std::string path_;
};

ChildResult Run(const std::string& input, const std::function<void()>& setUp, const std::function<int()>& body,
                unsigned secondsAllowed) {
  CaptureFile in;
  CaptureFile out;
  CaptureFile err;
  in.Write(input);
  // Flushed so that buffered output isn't written once by the parent and again by the child.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(in.descriptor(), 0);
    ::dup2(out.descriptor(), 1);
    ::dup2(err.descriptor(), 2);
    // SIGALRM ends a hung child, and the parent reports it as a signal.
    if (secondsAllowed > 0) ::alarm(secondsAllowed);
    // The messages the tests spell are the Chinese ones.
    ::setenv("ZORVANEL_LANGUAGE", "zh", 1);
    if (setUp) setUp();
    // _Exit skips exit handlers and stdio flushing, so the child doesn't run the parent's cleanup
    // a second time.
    std::_Exit(body());
  }
  ChildResult result;
  int status = 0;
  // If fork or waitpid fails, the result keeps exitCode -1 and empty output.
  if (child < 0 || ::waitpid(child, &status, 0) != child) return result;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.standardOutput = out.Contents();
  result.standardError = err.Contents();
  return result;
}

}  // namespace

ChildResult RunProgram(const std::vector<std::string>& argv, const std::string& input,
                       const std::function<void()>& setUp, unsigned secondsAllowed) {
  // Built before the fork: the child only calls exec.
  std::vector<char*> arguments;
  for (const auto& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  return Run(
      input, setUp,
      [&] {
        ::execv(arguments[0], arguments.data());
        // Reached only if execv fails.
        return 127;
      },
      secondsAllowed);
}

ChildResult RunInChild(const std::function<void()>& setUp, const std::function<int()>& body) {
  return Run("", setUp, body, kChildSecondsAllowed);
}

void LimitFileSize(long bytes) {
  // Ignored, SIGXFSZ turns into a plain EFBIG failure of write(2); the
  // disposition survives exec.
  ::signal(SIGXFSZ, SIG_IGN);
  // Soft and hard limits are both set to bytes, so the child can't raise its own limit again.
  const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(kSetUpFailed);
}

void DropRoot() {
  constexpr gid_t kNobody = 65534;
  if (::geteuid() != 0) return;
  // setgroups and setresgid need root, so they come before setresuid gives root up.
  if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
      ::setresuid(kNobody, kNobody, kNobody) != 0) {
    std::_Exit(kSetUpFailed);
  }
}

bool CanDropRoot() {
  return RunInChild(&DropRoot, [] { return 0; }).exitCode == 0;
}

}  // namespace zorvanel::testing
