// CliProcess: runs zorvanel-cli as a real process in a given folder and
// collects its exit code and output, either with plain files for its standard
// streams or with a pseudo-terminal as its standard input and error.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zorvanel::testing {

struct CliRun {
  int exitCode = -1;  // -1 when the process did not end normally
  std::string standardOutput;
  std::string standardError;
};

// standardInput: the bytes the process reads from standard input (a file, not a terminal).
[[nodiscard]] CliRun RunCli(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                            const std::string& standardInput = {});

struct TerminalRun {
  int exitCode = -1;
  std::string screen;  // everything the terminal received: prompts, echo, bar, messages
};

// Standard input, output and error on one pseudo-terminal. Each line of
// typedLines is typed (followed by Enter) after the next prompt ending in "："
// has appeared on the screen.
[[nodiscard]] TerminalRun RunCliOnTerminal(const std::vector<std::string>& arguments,
                                           const std::filesystem::path& folder,
                                           const std::vector<std::string>& typedLines = {});

}  // namespace zorvanel::testing
