// zorvanel-cli: encrypts, decrypts and verifies files from the command line.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_arguments.h"
#include "cli/cli_batch.h"
#include "cli/cli_commands.h"
#include "cli/cli_language.h"
#include "cli/usage.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/path_conventions.h"
#include "platform/program_arguments.h"
#include "platform/standard_streams.h"
#include "platform/unfinished_files.h"

namespace {

// Standard output carries bytes for another program (help, version): UTF-8
// as they are, never through the console's own text path.
void PrintOutput(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace

int main(int argc, char** argv) {
  using namespace zorvanel;
  // Before anything opens a file: a closed 0, 1 or 2 must not be the number
  // the next file of ours gets.
  SecureStandardStreams();
  const std::vector<std::string> arguments = ProgramArguments(argc, argv);
  const PathConventions& conventions = NativeConventions();
  const ParsedArguments parsed = ParseArguments(arguments, conventions);
  if (parsed.unknown) {
    const Text text = parsed.unknown->word == UnknownWord::Option ? Text::UnknownOption : Text::UnknownCommand;
    WriteStandardError("zorvanel-cli: " +
                       FormatText(text, CliLanguage(), {parsed.unknown->shownName}) + "\n");
    return static_cast<int>(ExitCode::BadInput);
  }
  if (!parsed.request) {
    WriteStandardError("zorvanel-cli: " + parsed.usageError + "\n\n" + UsageText(CliLanguage()));
    return static_cast<int>(ExitCode::BadInput);
  }
  switch (parsed.request->command) {
    case CliCommand::Help:
      PrintOutput(UsageText(CliLanguage()));
      return static_cast<int>(ExitCode::Success);
    case CliCommand::Version:
      PrintOutput(VersionText());
      return static_cast<int>(ExitCode::Success);
    case CliCommand::Encrypt:
    case CliCommand::Decrypt:
    case CliCommand::Verify:
      // Ctrl-C or a kill in the middle of a file leaves no partial output.
      RemoveUnfinishedFilesOnInterrupt();
      if (RunsAsBatch(*parsed.request, SystemFolders())) {
        return static_cast<int>(RunBatchCommand(*parsed.request, SystemFiles(), SystemFolders(), conventions));
      }
      return static_cast<int>(RunFileCommand(*parsed.request, SystemFiles(), conventions));
  }
  return static_cast<int>(ExitCode::BadInput);
}
