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
#include "platform/path_conventions.h"
#include "platform/files.h"
#include "platform/unfinished_files.h"

namespace {

void Print(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

}  // namespace

int main(int argc, char** argv) {
  using namespace zorvanel;
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const PathConventions& conventions = NativeConventions();
  const ParsedArguments parsed = ParseArguments(arguments, conventions);
  if (!parsed.request) {
    Print(stderr, "zorvanel-cli: " + parsed.usageError + "\n\n" + UsageText(conventions.charset, CliLanguage()));
    return static_cast<int>(ExitCode::BadInput);
  }
  switch (parsed.request->command) {
    case CliCommand::Help:
      Print(stdout, UsageText(conventions.charset, CliLanguage()));
      return static_cast<int>(ExitCode::Success);
    case CliCommand::Version:
      Print(stdout, VersionText());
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
