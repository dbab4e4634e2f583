// zorvanel-cli warns of a weak password when it encrypts, in either format:
// one line on standard error, once per run however many files, not with -q,
// never when decrypting or verifying; the run goes on as without it.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_folder.h"
#include "cli/cli_process.h"
#include "texts/texts.h"

namespace zorvanel {
namespace {

using testing::CliFolder;
using testing::CliRun;
using testing::RunCli;
using testing::SplitAtSpaces;

struct WarningCase {
  const char* name;
  const char* password;
  const char* commandLine;
  int warnings;  // how many times the warning line shows
};

// The -t row encrypts two files and still expects the warning once.
const WarningCase kCases[] = {
    {"WeakPassword", "monkey2024", "encrypt -p pw a.txt", 1},
    {"WeakPasswordQuiet", "monkey2024", "encrypt -q -p pw a.txt", 0},
    {"WeakPasswordManyFiles", "monkey2024", "encrypt -p pw -t out a.txt b.txt", 1},
    {"WeakPasswordStrongFormat", "monkey2024", "encrypt --strong -p pw a.txt", 1},
    {"WeakPasswordNamedTarget", "monkey2024", "encrypt -p pw a.txt out.enc", 1},
    {"StrongPassword", "kx7mpqzw3hrv", "encrypt -p pw a.txt", 0},
    {"StrongPasswordStrongFormat", "kx7mpqzw3hrv", "encrypt --strong -p pw a.txt", 0},
};

// Counts matches that don't overlap, since each search resumes past the whole part: "aa" counts
// once in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class CliWeakPasswordTest : public ::testing::TestWithParam<WarningCase> {};

TEST_P(CliWeakPasswordTest, WarnsOncePerRunWhenEncrypting) {
  const WarningCase& row = GetParam();
  CliFolder folder;
  folder.Write("pw", std::string(row.password) + "\n");
  folder.Write("a.txt", "first file\n");
  folder.Write("b.txt", "second file\n");
  // Sets the tool's language so that its warning matches the text this test builds with TextOf.
  const CliRun run = RunCli(SplitAtSpaces(row.commandLine), folder.path(), {},
                            {{"ZORVANEL_LANGUAGE", "zh"}, {"ZORVANEL_TEST_ARGON2", "1,8192"}});
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  // The newline is included so that only a whole warning line counts.
  const std::string warning = std::string(TextOf(Text::WeakPasswordWarning)) + "\n";
  EXPECT_EQ(Count(run.standardError, warning), static_cast<std::size_t>(row.warnings)) << run.standardError;
  // Position 0: the warning is written before any other output of the run.
  if (row.warnings > 0) EXPECT_EQ(run.standardError.find(warning), 0u) << "the warning comes first";
}

INSTANTIATE_TEST_SUITE_P(Runs, CliWeakPasswordTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliWeakPasswordTest, DecryptingAndVerifyingNeverWarn) {
  CliFolder folder;
  folder.Write("pw", "monkey2024\n");
  folder.Write("a.txt", "content\n");
  // -q keeps this setup run from warning, so only the runs below are checked.
  ASSERT_EQ(folder.Run("encrypt -q -p pw a.txt a.enc").exitCode, 0);
  for (const char* commandLine : {"decrypt -p pw a.enc back.txt", "verify -p pw a.enc"}) {
    SCOPED_TRACE(commandLine);
    const CliRun run = folder.Run(commandLine);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError.find(std::string(TextOf(Text::WeakPasswordWarning))),
              std::string::npos);
  }
}

}  // namespace
}  // namespace zorvanel
