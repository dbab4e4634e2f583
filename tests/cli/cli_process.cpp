/*
 * Starts zorvanel-cli as a child process in a chosen folder with a chosen set of language
 * variables, and reports how it ended. RunCli hands the work to RunProgram with a hook that
 * changes folder and sets the language in the child. RunCliOnTerminal forks by itself, makes a
 * pseudo-terminal the child's standard streams, and keeps everything the child writes as the
 * screen. A terminal run that outlives kHangLimit is killed, and ExitCodeOf then reports -1.
 */
#include "cli/cli_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include <gtest/gtest.h>

#include "support/child_process.h"

namespace zorvanel::testing {
namespace {

// A process that outlives this is hung (waiting for input that never comes);
// it is killed so the test fails instead of hanging the run.
constexpr auto kHangLimit = std::chrono::seconds(60);
// "：" ends every Chinese prompt, ":" every English one; neither holds the other.
constexpr std::string_view kPromptEnds[] = {"\xef\xbc\x9a", ":"};

// UseLanguage unsets every one of these before setting the requested pairs, so a run never
// inherits a language from the test runner's environment.
constexpr const char* kLanguageVariableNames[] = {"ZORVANEL_LANGUAGE", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Builds the null-terminated argv that execv needs, with the program path first. The pointers
// point into the caller's strings, so arguments must stay alive until execv. The program path is a
// static string so that its pointer outlives this call.
std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments) {
  static std::string program = ZORVANEL_CLI_PATH;
  std::vector<char*> vector{program.data()};
  for (const std::string& argument : arguments) vector.push_back(const_cast<char*>(argument.c_str()));
  vector.push_back(nullptr);
  return vector;
}

// Runs only in the forked child and never returns. Exit 126 means the folder could not be entered
// and 127 that exec failed, both outside the 0 to 6 the tests expect from the program.
[[noreturn]] void ExecuteCli(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                             const LanguageVariables& language) {
  if (chdir(folder.c_str()) != 0) _exit(126);
  UseLanguage(language);
  std::vector<char*> argv = ArgumentVector(arguments);
  execv(argv[0], argv.data());
  _exit(127);
}

// Opens path and puts it on descriptor target, ending the child with 125 if either step fails. The
// first descriptor is then closed, so only target refers to the file.
void RedirectOrDie(const std::string& path, int flags, int target) {
  const int descriptor = open(path.c_str(), flags, 0600);
  if (descriptor < 0 || dup2(descriptor, target) < 0) _exit(125);
  close(descriptor);
}

// Gives -1 for a child ended by a signal, such as the SIGKILL sent to a hung terminal run.
int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Retries waitpid whenever a signal interrupts it, so the child is reaped and its real status
// read.
int WaitFor(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return ExitCodeOf(status);
}

// Counts each occurrence of each prompt ending, searching again one byte past the last match. For
// example, a screen with one Chinese prompt counts 1, so with typed = 0 the first line is sent.
// The next line waits until a second ending shows.
std::size_t CountPrompts(const std::string& screen) {
  std::size_t count = 0;
  for (const std::string_view promptEnd : kPromptEnds) {
    for (std::size_t at = screen.find(promptEnd); at != std::string::npos; at = screen.find(promptEnd, at + 1)) {
      ++count;
    }
  }
  return count;
}

}  // namespace

// Clears all five names first, then sets each given pair, overwriting. An empty list therefore
// leaves the run with none of these variables set.
void UseLanguage(const LanguageVariables& language) {
  for (const char* name : kLanguageVariableNames) unsetenv(name);
  for (const auto& [name, value] : language) setenv(name.c_str(), value.c_str(), 1);
}

// No time limit: a run may move gigabytes; one waiting for input that never
// comes reads the end of its standard input instead.
CliRun RunCli(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
              const std::string& standardInput, const LanguageVariables& language) {
  std::vector<std::string> argv{ZORVANEL_CLI_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const ChildResult result = RunProgram(
      argv, standardInput,
      [&] {
        // These steps run in the child, so a failed chdir ends it with 126 instead of letting it
        // run in the test's own folder.
        if (chdir(folder.c_str()) != 0) _exit(126);
        UseLanguage(language);
      },
      0);
  return {result.exitCode, result.standardOutput, result.standardError};
}

TerminalRun RunCliOnTerminal(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                             const std::vector<std::string>& typedLines, const LanguageVariables& language) {
  TerminalRun run;
  // O_NOCTTY keeps the test process from taking this terminal as its own controlling terminal.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return run;
  }
  // ptsname's result is copied at once, because the buffer it returns may be reused by a later
  // call.
  const std::string terminalName = ptsname(master);
  const pid_t child = fork();
  if (child == 0) {
    close(master);
    setsid();  // the terminal becomes the child's controlling terminal
    // The slave is opened after setsid, so it becomes the controlling terminal. It is then
    // duplicated onto standard output and error, and any failure ends the child with 125.
    RedirectOrDie(terminalName, O_RDWR, STDIN_FILENO);
    if (dup2(STDIN_FILENO, STDOUT_FILENO) < 0 || dup2(STDIN_FILENO, STDERR_FILENO) < 0) _exit(125);
    ExecuteCli(arguments, folder, language);
  }
  // The limit counts from the fork. The 100 ms poll below lets the loop check the limit even while
  // the child prints nothing.
  const auto giveUpAt = std::chrono::steady_clock::now() + kHangLimit;
  std::size_t typed = 0;
  for (;;) {
    if (std::chrono::steady_clock::now() > giveUpAt) {
      ADD_FAILURE() << "zorvanel-cli hung; screen so far:\n" << run.screen;
      kill(child, SIGKILL);
      break;
    }
    pollfd watch{master, POLLIN, 0};
    // A timeout or an interrupted poll just loops back to the time check.
    if (poll(&watch, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) break;  // every copy of the terminal is closed: the process has ended
    run.screen.append(buffer, static_cast<std::size_t>(count));
    // At most one line is typed per read, and only when more prompt endings are on the screen than
    // lines typed so far.
    if (typed < typedLines.size() && CountPrompts(run.screen) > typed) {
      const std::string line = typedLines[typed++] + "\n";
      if (write(master, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        ADD_FAILURE() << "typing failed";
    }
  }
  // The master is closed before reaping. A child killed for hanging is reaped here too, and its
  // exitCode comes back as -1.
  close(master);
  run.exitCode = WaitFor(child);
  return run;
}

}  // namespace zorvanel::testing
