/*
 * Starts the program as a child process with fork and execve, so each argument reaches it as the
 * exact bytes given. It then waits for the child and gathers three results: its exit code, the map
 * the window probe wrote to the report file, and everything it wrote to standard error. The
 * constructor lays out the home, start and program folders under the temporary root and copies the
 * built program into its own folder, and Run depends on that layout. Run builds the environment
 * from the test's own, minus the variables that steer the program, then adds the home folder, the
 * offscreen platform, the probe preload and the report path.
 */
#include "program_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDataStream>
#include <QFile>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

// The process's own environment list, walked entry by entry by QuietEnvironment.
extern char** environ;

namespace zorvanel::testing {

namespace {

constexpr auto kPatience = std::chrono::seconds(60);

// The test's own environment without what would steer the program from
// outside the test: its home, XDG folders, Qt settings and preloads.
std::vector<std::string> QuietEnvironment() {
  std::vector<std::string> kept;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    // Prefix matches: HOME= and LD_PRELOAD= drop one variable each, while XDG_ and QT_ drop whole
    // families, such as XDG_CONFIG_HOME and QT_QPA_PLATFORM; Run puts back only the ones it sets
    // itself.
    const bool steers = variable.starts_with("HOME=") || variable.starts_with("XDG_") ||
                        variable.starts_with("QT_") || variable.starts_with("LD_PRELOAD=");
    if (!steers) kept.emplace_back(variable);
  }
  return kept;
}

// The pointers point into the strings themselves, so the vector passed in must outlive the result
// and must not change size. The trailing nullptr marks the end of the list for execve.
std::vector<char*> NullTerminated(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Waits for the child; kills it when it outlives the patience. Its exit
// code, or -1 when it was killed or ended by a signal.
int WaitForExit(pid_t child) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs, so this polls every 10 ms until it
  // returns something else.
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A child ended by a signal also gives -1, the same as one killed for outliving the patience.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A missing report, as when the probe wrote nothing, gives an empty map.
QMap<QString, QString> ReadReport(const std::filesystem::path& file) {
  QMap<QString, QString> report;
  QFile input(QString::fromStdString(file.string()));
  if (!input.open(QIODevice::ReadOnly)) return report;
  QDataStream in(&input);
  in >> report;
  return report;
}

}  // namespace

ProgramHarness::ProgramHarness() {
  std::filesystem::create_directories(Home());
  std::filesystem::create_directories(StartFolder());
  std::filesystem::create_directories(ProgramFolder());
  std::filesystem::copy_file(ZORVANEL_PROGRAM, ProgramFolder() / "zorvanel");
}

ProgramReport ProgramHarness::Run(const std::vector<std::string>& arguments, const Environment& added) {
  const std::filesystem::path report = root_.path() / "report";
  const std::filesystem::path errors = root_.path() / "errors";
  // Removed first so that a report left by an earlier Run is never taken for this one's; the
  // errors file needs no such step because it is opened with O_TRUNC.
  std::filesystem::remove(report);

  // argv[0] is the copied program's full path, which execve also takes as the file to run.
  std::vector<std::string> argumentStrings{(ProgramFolder() / "zorvanel").string()};
  argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment = QuietEnvironment();
  environment.push_back("HOME=" + Home().string());
  environment.push_back("QT_QPA_PLATFORM=offscreen");
  environment.push_back(std::string("LD_PRELOAD=") + ZORVANEL_WINDOW_PROBE);
  environment.push_back("ZORVANEL_PROBE_REPORT=" + report.string());
  // Caller variables come after the harness's own entries.
  for (const auto& [name, value] : added) environment.push_back(name + "=" + value);
  std::vector<char*> argv = NullTerminated(argumentStrings);
  std::vector<char*> envp = NullTerminated(environment);
  // Built before fork, so the child only calls chdir, dup2 and execve.
  const std::string startFolder = StartFolder().string();

  // O_CLOEXEC keeps this descriptor out of the program; the dup2 copy on standard error carries no
  // such flag and stays open across execve.
  const int errorFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t child = ::fork();
  if (child == 0) {
    // Only calls that are safe between fork and exec in a threaded process.
    if (::chdir(startFolder.c_str()) != 0) ::_exit(126);
    if (errorFile >= 0) ::dup2(errorFile, STDERR_FILENO);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  // The parent's copy is closed at once; the child holds its own.
  if (errorFile >= 0) ::close(errorFile);
  ProgramReport result;
  // When fork fails, exitCode stays -1 and the window map and errors stay empty.
  if (child < 0) return result;
  result.exitCode = WaitForExit(child);
  result.window = ReadReport(report);
  result.errors = ReadText(errors);
  return result;
}

}  // namespace zorvanel::testing
