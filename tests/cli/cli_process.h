// CliProcess: runs zorvanel-cli as a real process in a given folder and
// collects its exit code and output, either with plain files for its standard
// streams or with a pseudo-terminal as its standard input and error.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zorvanel::testing {

// The language variables a run sees (ZORVANEL_LANGUAGE, LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG); those not listed are unset. Runs speak Chinese unless a
// test asks otherwise, so their messages are the ones the tests spell.
using LanguageVariables = std::vector<std::pair<std::string, std::string>>;
inline const LanguageVariables kChinese{{"ZORVANEL_LANGUAGE", "zh"}};

struct CliRun {
  int exitCode = -1;  // -1 when the process did not end normally
  std::string standardOutput;
  std::string standardError;
};

// standardInput: the bytes the process reads from standard input (a file, not a terminal).
[[nodiscard]] CliRun RunCli(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                            const std::string& standardInput = {}, const LanguageVariables& language = kChinese);

struct TerminalRun {
  int exitCode = -1;
  std::string screen;  // everything the terminal received: prompts, echo, bar, messages
};

// Standard input, output and error on one pseudo-terminal. Each line of
// typedLines is typed (followed by Enter) after the next prompt ending in "："
// (Chinese) or ":" (English) has appeared on the screen.
[[nodiscard]] TerminalRun RunCliOnTerminal(const std::vector<std::string>& arguments,
                                           const std::filesystem::path& folder,
                                           const std::vector<std::string>& typedLines = {},
                                           const LanguageVariables& language = kChinese);

// Sets the language variables of this process as a run with language sees
// them (called in a child between fork and exec).
void UseLanguage(const LanguageVariables& language);

}  // namespace zorvanel::testing
