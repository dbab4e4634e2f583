// CliArguments: the command line of zorvanel-cli turned into one request, or
// into the reason it is not one (a usage error shown with the usage text).
#pragma once

#include <optional>
#include <span>
#include <string>

namespace zorvanel {

enum class CliCommand { Encrypt, Decrypt, Verify, Help, Version };

struct CliRequest {
  CliCommand command = CliCommand::Help;
  bool force = false;  // replace an existing target
  bool quiet = false;  // no success message, no progress bar
  std::optional<std::string> passwordFile;  // "-" is standard input
  std::string source;
  std::optional<std::string> target;  // absent: named after the source
};

struct ParsedArguments {
  std::optional<CliRequest> request;  // set on success
  std::string usageError;             // set on failure
};

// arguments: everything after the program name. Options may stand before or
// after the paths; "--" ends the options, so a path may start with "-".
[[nodiscard]] ParsedArguments ParseArguments(std::span<const std::string> arguments);

}  // namespace zorvanel
