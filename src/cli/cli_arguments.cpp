#include "cli/cli_arguments.h"

#include <string_view>
#include <vector>

namespace zorvanel {
namespace {

std::optional<CliCommand> CommandNamed(std::string_view name) {
  if (name == "encrypt") return CliCommand::Encrypt;
  if (name == "decrypt") return CliCommand::Decrypt;
  if (name == "verify") return CliCommand::Verify;
  if (name == "--help" || name == "-h") return CliCommand::Help;
  if (name == "--version") return CliCommand::Version;
  return std::nullopt;
}

ParsedArguments Failure(std::string reason) { return {std::nullopt, std::move(reason)}; }

// Reads the options and collects the paths; an empty string means success.
std::string ReadOptions(std::span<const std::string> arguments, CliRequest& request,
                        std::vector<std::string>& paths) {
  bool optionsEnded = false;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
    if (!isOption) {
      paths.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "-f" || argument == "--force") {
      if (request.command == CliCommand::Verify) return "verify writes nothing, so it takes no " + argument;
      request.force = true;
    } else if (argument == "-q" || argument == "--quiet") {
      request.quiet = true;
    } else if (argument == "-p" || argument == "--password-file") {
      if (index + 1 == arguments.size()) return argument + " needs a file name (or - for standard input)";
      request.passwordFile = arguments[++index];
    } else if (argument.starts_with("--password-file=")) {
      request.passwordFile = argument.substr(std::string_view("--password-file=").size());
    } else {
      return "unknown option " + argument;
    }
  }
  return {};
}

}  // namespace

ParsedArguments ParseArguments(std::span<const std::string> arguments) {
  if (arguments.empty()) return Failure("no command given");
  const std::optional<CliCommand> command = CommandNamed(arguments[0]);
  if (!command) return Failure("unknown command " + arguments[0]);
  CliRequest request;
  request.command = *command;
  if (*command == CliCommand::Help || *command == CliCommand::Version) {
    if (arguments.size() > 1) return Failure(arguments[0] + " takes no further arguments");
    return {request, {}};
  }

  std::vector<std::string> paths;
  std::string problem = ReadOptions(arguments.subspan(1), request, paths);
  if (!problem.empty()) return Failure(std::move(problem));
  const std::size_t mostPaths = *command == CliCommand::Verify ? 1 : 2;
  if (paths.empty()) return Failure("no source file given");
  if (paths.size() > mostPaths) return Failure("too many file names");
  if (paths[0].empty()) return Failure("the source file name is empty");
  request.source = paths[0];
  if (paths.size() == 2) {
    if (paths[1].empty()) return Failure("the target file name is empty");
    request.target = paths[1];
  }
  return {request, {}};
}

}  // namespace zorvanel
