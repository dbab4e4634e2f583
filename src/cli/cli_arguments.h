// CliArguments: the command line of zorvanel-cli turned into one request, or
// into the reason it is not one (a usage error shown with the usage text).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/path_conventions.h"

namespace zorvanel {

enum class CliCommand { Encrypt, Decrypt, Verify, Help, Version };

struct CliRequest {
  CliCommand command = CliCommand::Help;
  bool force = false;  // replace an existing target
  bool quiet = false;  // no success message, no progress bar
  bool removeSource = false;  // remove each source once its output is written and read back
  bool strong = false;  // encrypt in the strong format
  std::optional<std::string> passwordFile;  // "-" is standard input
  std::string source;                 // the first SOURCE; "-" is standard input
  std::optional<std::string> target;  // absent: named after the source; "-" is standard output
  std::vector<std::string> sources;   // every SOURCE
  std::optional<std::string> targetFolder;  // -t DIR: every output goes there
};

// An unknown option or command: which of the two, and the name as it is
// shown (escaped). Told in one line with a pointer to --help, not with the
// whole usage text.
enum class UnknownWord { Option, Command };

struct Unknown {
  UnknownWord word;
  std::string shownName;
};

struct ParsedArguments {
  std::optional<CliRequest> request;  // set on success
  std::string usageError;             // set on failure
  std::optional<Unknown> unknown;     // set when the failure is an unknown option or command
};

// arguments: everything after the program name. Options may stand before or
// after the paths; "--" ends the options, so a path may start with "-". Short
// options combine ("-fq"), and one that takes a value takes the rest of its
// word or the next argument ("-pFILE", "-p FILE"); long ones take "=VALUE" or
// the next argument. -p and -t may each be given once: of two, one would be
// ignored without a word. An argument quoted back in a usage error is shown
// escaped, as PrintablePath shows a name under conventions.
[[nodiscard]] ParsedArguments ParseArguments(std::span<const std::string> arguments,
                                             const PathConventions& conventions);

}  // namespace zorvanel
