// ChildProcess: runs a program or a function in a forked child, with standard
// input from a string and standard output and error captured, so a fault
// (a file-size limit, another user) can be set up for that child alone.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zorvanel::testing {

struct ChildResult {
  // The exit code; -1 when the child was killed by a signal or never ran.
  int exitCode = -1;
  int signal = 0;
  std::string standardOutput;
  std::string standardError;
};

// A child still running after this long is killed, so a hang fails instead of
// stalling the tests; 0 gives no limit (a run that moves gigabytes).
inline constexpr unsigned kChildSecondsAllowed = 60;

// Runs program with arguments (argv[0] is the program path). The child speaks
// Chinese (ZORVANEL_LANGUAGE=zh), the messages the tests spell, unless setUp
// says otherwise; setUp runs in the child just before exec and may only make
// system calls.
[[nodiscard]] ChildResult RunProgram(const std::vector<std::string>& argv, const std::string& input,
                                     const std::function<void()>& setUp = {},
                                     unsigned secondsAllowed = kChildSecondsAllowed);

// Runs body in the child after setUp; the child exits with body's result.
[[nodiscard]] ChildResult RunInChild(const std::function<void()>& setUp, const std::function<int()>& body);

// Child set-ups. Each reports failure by exiting the child with code 99.
// Files may grow to at most `bytes` bytes; writing beyond fails with EFBIG, as
// on a full disk, instead of killing the process.
void LimitFileSize(long bytes);
// Drops root to the unprivileged user "nobody" (uid and gid 65534); does
// nothing for a process that is not root, which has no rights to drop.
void DropRoot();
// Whether DropRoot works here (it may not inside some containers).
[[nodiscard]] bool CanDropRoot();

}  // namespace zorvanel::testing
