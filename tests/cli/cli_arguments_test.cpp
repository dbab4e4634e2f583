#include "cli/cli_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvanel {
namespace {

constexpr PathConventions kLinuxPaths{'/'};

CliRequest Parsed(std::vector<std::string> arguments, const PathConventions& conventions) {
  const ParsedArguments parsed = ParseArguments(arguments, conventions);
  EXPECT_TRUE(parsed.request) << parsed.usageError;
  return parsed.request.value_or(CliRequest{});
}

// A Windows user's "out/docs" is the folder docs in out: outputs land where
// the same command puts them on Linux, not in a folder named "out/docs".
TEST(CliArgumentsTest, SlashesSeparateFoldersOnWindowsAsBackslashesDo) {
  const CliRequest batch = Parsed({"decrypt", "-t", "back/x", "out/docs", "C:/a.txt", "-p", "keys/pw"}, kWindowsPaths);
  EXPECT_EQ(batch.targetFolder, "back\\x");
  EXPECT_EQ(batch.sources, (std::vector<std::string>{"out\\docs", "C:\\a.txt"}));
  EXPECT_EQ(batch.passwordFile, "keys\\pw");

  const CliRequest one = Parsed({"encrypt", "docs/a.txt", "vault/a.enc"}, kWindowsPaths);
  EXPECT_EQ(one.source, "docs\\a.txt");
  EXPECT_EQ(one.target, "vault\\a.enc");

  const CliRequest streams = Parsed({"encrypt", "-p", "pw", "-", "-"}, kWindowsPaths);
  EXPECT_EQ(streams.source, "-");
  EXPECT_EQ(streams.target, "-");

  const CliRequest onLinux = Parsed({"encrypt", "docs/a\\b.txt"}, kLinuxPaths);
  EXPECT_EQ(onLinux.source, "docs/a\\b.txt") << "a backslash is part of a Linux name";
}

}  // namespace
}  // namespace zorvanel
