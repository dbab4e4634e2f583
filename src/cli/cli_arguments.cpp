/*
 * Turns the words after the program name into a CliRequest or a usage error. ParseArguments takes
 * the command from the first word. OptionReader then walks the rest once, setting request fields
 * as options come and collecting every other word as a path. TakePaths assigns those paths and
 * CheckStreams refuses misuse of "-". Only a request that passed every check gets its separators
 * respelled. An unknown option is reported apart from other problems so that it can be told in a
 * short form.
 */
#include "cli/cli_arguments.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/printable_path.h"
#include "texts/texts.h"

namespace zorvanel {
namespace {

// Only the first word is looked up here, so a later --help reaches OptionReader and is rejected as
// an unknown option.
std::optional<CliCommand> CommandNamed(std::string_view name) {
  if (name == "encrypt") return CliCommand::Encrypt;
  if (name == "decrypt") return CliCommand::Decrypt;
  if (name == "verify") return CliCommand::Verify;
  if (name == "--help" || name == "-h") return CliCommand::Help;
  if (name == "--version") return CliCommand::Version;
  return std::nullopt;
}

ParsedArguments Failure(std::string reason) { return {std::nullopt, std::move(reason), std::nullopt}; }

// shownName arrives already escaped by the caller. It goes both into the message and, unchanged,
// into the Unknown record.
ParsedArguments UnknownFailure(UnknownWord word, std::string shownName) {
  const char* kind = word == UnknownWord::Option ? "unknown option " : "unknown command ";
  return {std::nullopt, kind + shownName, Unknown{word, std::move(shownName)}};
}

// The options of the file commands, each with its short letter and long name.
enum class Option { Force, Quiet, PasswordFile, TargetFolder, RemoveSource, Strong };

struct OptionSpelling {
  Option option;
  char letter;
  std::string_view name;
  bool takesValue;
};

// Both lookups scan this table in order and return the first match. The '\0' letter marks an
// option with no short form.
constexpr OptionSpelling kOptions[] = {
    {Option::Force, 'f', "--force", false},
    {Option::Quiet, 'q', "--quiet", false},
    {Option::PasswordFile, 'p', "--password-file", true},
    {Option::TargetFolder, 't', "--target-dir", true},
    {Option::RemoveSource, '\0', "--remove-source", false},  // long only: it removes files
    {Option::Strong, 's', "--strong", false},
};

const OptionSpelling* OptionLettered(char letter) {
  for (const OptionSpelling& spelling : kOptions) {
    if (spelling.letter == letter) return &spelling;
  }
  return nullptr;
}

const OptionSpelling* OptionNamed(std::string_view name) {
  for (const OptionSpelling& spelling : kOptions) {
    if (spelling.name == name) return &spelling;
  }
  return nullptr;
}

// Writes straight into the caller's request and paths through references, so it must not outlive
// them. index_ is a member so that an option taking the next argument can move the loop past its
// value.
class OptionReader {
 public:
  OptionReader(std::span<const std::string> arguments, const PathConventions& conventions, CliRequest& request,
               std::vector<std::string>& paths)
      : arguments_(arguments), conventions_(conventions), request_(request), paths_(paths) {}

  // An empty string means success.
  std::string Read() {
    bool optionsEnded = false;
    for (index_ = 0; index_ < arguments_.size(); ++index_) {
      const std::string& argument = arguments_[index_];
      // A lone "-" is not an option and becomes a path. After "--", every word becomes a path,
      // even "-x".
      const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
      std::string problem;
      if (!isOption) {
        paths_.push_back(argument);
      } else if (argument == "--") {
        optionsEnded = true;
      } else if (argument.starts_with("--")) {
        problem = readLong(argument);
      } else {
        problem = readShort(argument);
      }
      // The first problem stops the reading. Later words are never looked at, and options applied
      // before it stay set in the request.
      if (!problem.empty()) return problem;
    }
    return {};
  }

  // The unknown option that ended the reading, shown escaped; empty when none did.
  [[nodiscard]] const std::string& unknownOptionShown() const { return unknownOption_; }

 private:
  std::string readLong(const std::string& argument) {
    // The name is cut at the first '=', so "--target-dir=a=b" gives the value "a=b". With no '=',
    // substr(0, npos) keeps the whole word.
    const std::size_t equals = argument.find('=');
    const OptionSpelling* spelling = OptionNamed(std::string_view(argument).substr(0, equals));
    if (spelling == nullptr) return unknownOption(argument);
    if (!spelling->takesValue) {
      if (equals != std::string::npos) return std::string(spelling->name) + " takes no value";
      return apply(*spelling, std::string(spelling->name), {});
    }
    // An empty value after '=' is passed on. apply refuses an empty value only for the target
    // folder.
    if (equals != std::string::npos) return apply(*spelling, std::string(spelling->name), argument.substr(equals + 1));
    return applyWithNextArgument(*spelling, argument);
  }

  // "-fq", "-qpFILE", "-qp FILE".
  std::string readShort(const std::string& argument) {
    // Each letter is one option until a value-taking one is met, which consumes the rest of the
    // word. For example, "-qpFILE" sets quiet and takes FILE as the password file, while "-qp"
    // takes the next argument.
    for (std::size_t position = 1; position < argument.size(); ++position) {
      const OptionSpelling* spelling = OptionLettered(argument[position]);
      const std::string spelled = std::string("-") + argument[position];
      if (spelling == nullptr) return unknownOption(spelled);
      if (!spelling->takesValue) {
        if (std::string problem = apply(*spelling, spelled, {}); !problem.empty()) return problem;
        continue;
      }
      if (position + 1 < argument.size()) return apply(*spelling, spelled, argument.substr(position + 1));
      return applyWithNextArgument(*spelling, spelled);
    }
    return {};
  }

  std::string applyWithNextArgument(const OptionSpelling& spelling, const std::string& spelled) {
    // At the last argument there is nothing to take. Otherwise index_ moves past the value, so
    // Read never sees it again, even a value such as "-" or "-x".
    if (index_ + 1 == arguments_.size()) return spelled + " needs " + valueName(spelling.option);
    return apply(spelling, spelled, arguments_[++index_]);
  }

  static std::string valueName(Option option) {
    return option == Option::TargetFolder ? "a folder name" : "a file name (or - for standard input)";
  }

  // Options are checked against request.command, which ParseArguments sets before reading begins.
  // Repeating a flag such as -f is harmless, while a second -p or -t is refused.
  std::string apply(const OptionSpelling& spelling, const std::string& spelled, std::string value) {
    switch (spelling.option) {
      case Option::Force:
        if (request_.command == CliCommand::Verify) return "verify writes nothing, so it takes no " + spelled;
        request_.force = true;
        break;
      case Option::Quiet:
        request_.quiet = true;
        break;
      case Option::PasswordFile:
        if (request_.passwordFile) return givenTwice(spelling);
        request_.passwordFile = std::move(value);
        break;
      case Option::RemoveSource:
        if (request_.command == CliCommand::Verify) return "verify removes nothing, so it takes no " + spelled;
        request_.removeSource = true;
        break;
      case Option::Strong:
        // Opening finds the format by the file's marker; only a new file needs telling.
        if (request_.command != CliCommand::Encrypt) {
          return std::string(request_.command == CliCommand::Verify ? "verify" : "decrypt") +
                 " finds the format itself, so it takes no " + spelled;
        }
        request_.strong = true;
        break;
      case Option::TargetFolder:
        if (request_.command == CliCommand::Verify) return "verify writes nothing, so it takes no " + spelled;
        if (request_.targetFolder) return givenTwice(spelling);
        if (value.empty()) return "the target folder name is empty";
        request_.targetFolder = std::move(value);
        break;
    }
    return {};
  }

  // Named in both spellings, as the usage text lists it, whichever was typed.
  [[nodiscard]] std::string givenTwice(const OptionSpelling& spelling) const {
    // Called only for -p and -t, which both have a letter.
    return std::string("-") + spelling.letter + ", " + std::string(spelling.name) +
           std::string(TextOf(Text::OptionGivenTwice));
  }

  std::string unknownOption(const std::string& spelled) {
    // Kept as well as returned, so that ParseArguments can tell an unknown option from other
    // problems.
    unknownOption_ = PrintablePath(spelled, conventions_);
    return "unknown option " + unknownOption_;
  }
  std::span<const std::string> arguments_;
  const PathConventions& conventions_;
  CliRequest& request_;
  std::vector<std::string>& paths_;
  std::size_t index_ = 0;
  std::string unknownOption_;
};

// With -t, and for verify, every path is a SOURCE; otherwise SOURCE [TARGET].
std::string TakePaths(std::vector<std::string> paths, CliRequest& request) {
  // For example, "encrypt a b c" without -t is refused, while with -t DIR all three become sources
  // and target stays unset.
  if (paths.empty()) return "no source file given";
  for (const std::string& path : paths) {
    if (path.empty()) return "a source file name is empty";
  }
  const bool manySources = request.targetFolder || request.command == CliCommand::Verify;
  if (!manySources && paths.size() > 2) return "too many file names (give -t DIR for several files)";
  request.source = paths[0];
  if (manySources) {
    request.sources = std::move(paths);
    return {};
  }
  // In the one-file form sources still holds the single SOURCE, so later code can walk sources in
  // either form.
  request.sources = {paths[0]};
  if (paths.size() == 2) request.target = paths[1];
  return {};
}

// "-" stands for a standard stream in the one-file forms only, and never
// silently becomes a file name.
std::string CheckStreams(const CliRequest& request) {
  // A target folder or several sources mean a batch, where "-" is refused anywhere in the list,
  // not only in first place.
  const bool manySources = request.targetFolder || request.sources.size() > 1;
  const bool anyStream = std::find(request.sources.begin(), request.sources.end(), "-") != request.sources.end();
  if (anyStream && manySources) return "- (standard input) works with one SOURCE only, not with -t or several files";
  // This is checked before the SOURCE test, so encrypting a file to standard output with
  // --remove-source is refused too.
  if (request.removeSource && request.target == "-") {
    return "--remove-source needs a TARGET file to read back, not -";
  }
  // From here on, SOURCE is standard input.
  if (request.source != "-") return {};
  // Verify writes nothing, so only encrypt and decrypt need a TARGET here.
  if (request.command != CliCommand::Verify && !request.target) {
    return "SOURCE - needs a TARGET (there is no name to make one from); - for standard output";
  }
  if (request.passwordFile == "-") return "SOURCE - reads standard input, so the password cannot come from -p -";
  if (request.removeSource) return "--remove-source needs a SOURCE file, not -";
  return {};
}

// Windows takes "/" between folders as it takes "\", and so do the users of
// its shells; the names are cut at "\" alone, so a path given with "/" is
// spelled with "\" from here on (out/docs is the folder docs in out, never a
// name with a slash in it).
void SpellSeparatorsNatively(CliRequest& request, const PathConventions& conventions) {
  // With any separator other than '\', paths stay exactly as typed.
  if (conventions.separator != '\\') return;
  const auto respell = [](std::string& path) { std::replace(path.begin(), path.end(), '/', '\\'); };
  respell(request.source);
  for (std::string& source : request.sources) respell(source);
  if (request.target) respell(*request.target);
  if (request.targetFolder) respell(*request.targetFolder);
  // A lone "-" has no '/' in it, so the names of the standard streams pass through unchanged.
  if (request.passwordFile) respell(*request.passwordFile);
}

}  // namespace

ParsedArguments ParseArguments(std::span<const std::string> arguments, const PathConventions& conventions) {
  if (arguments.empty()) return Failure("no command given");
  const std::optional<CliCommand> command = CommandNamed(arguments[0]);
  // The unknown command is escaped before it is quoted back.
  if (!command) return UnknownFailure(UnknownWord::Command, PrintablePath(arguments[0], conventions));
  CliRequest request;
  request.command = *command;
  if (*command == CliCommand::Help || *command == CliCommand::Version) {
    // For example, "--help x" is refused outright rather than ignoring x.
    if (arguments.size() > 1) return Failure(arguments[0] + " takes no further arguments");
    return {request, {}, std::nullopt};
  }

  std::vector<std::string> paths;
  // subspan(1) drops the command word, and request and paths are filled in place.
  OptionReader reader(arguments.subspan(1), conventions, request, paths);
  std::string problem = reader.Read();
  // This is tested before problem, so an unknown option gets the short form even though problem
  // also holds a message.
  if (!reader.unknownOptionShown().empty()) return UnknownFailure(UnknownWord::Option, reader.unknownOptionShown());
  if (problem.empty()) problem = TakePaths(std::move(paths), request);
  if (problem.empty()) problem = CheckStreams(request);
  if (!problem.empty()) return Failure(std::move(problem));
  // Respelling comes after every check, so usage errors quote paths as typed and CheckStreams
  // compares against "-" as typed.
  SpellSeparatorsNatively(request, conventions);
  return {request, {}, std::nullopt};
}

}  // namespace zorvanel
