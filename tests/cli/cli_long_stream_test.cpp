// zorvanel-cli with "-" for a stream of more than 2 GB: it stops with the
// usual message and leaves nothing. Spooling and enciphering 2 GB takes
// about a minute, so this is a test of its own, labelled "long", with a
// strong file over 2 GB beside it.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "cli_shell.h"

namespace zorvanel {
namespace {

using testing::ChildResult;

constexpr int kBadInput = 1;

using CliStreamsTest = testing::CliShellTest;
using testing::ReadAll;

// A stream past the greatest content stops with the usual message and puts
// nothing out. Each run moves 2 GB.
TEST_F(CliStreamsTest, AStreamOverTwoGigabytesStops) {
  const ChildResult decrypted = Shell("head -c 2147483720 /dev/zero | \"$Z\" decrypt -p pw - - > out");
  EXPECT_EQ(decrypted.exitCode, kBadInput);
  EXPECT_EQ(decrypted.standardError, "文件太大，不能超过2GB！\n");
  const ChildResult encrypted = Shell("head -c 2147483648 /dev/zero | \"$Z\" encrypt -p pw - out.enc");
  EXPECT_EQ(encrypted.exitCode, kBadInput);
  EXPECT_EQ(encrypted.standardError, "文件太大，不能超过2GB！\n");
  EXPECT_EQ(ReadAll(folder.File("out")), "");
  EXPECT_FALSE(std::filesystem::exists(folder.File("out.enc")));
  EXPECT_TRUE(SpoolNames().empty());
}

// The strong format has no such limit: a file just over 2 GiB round trips,
// as a file and as a stream out of the spool. The content is itself a strong
// encryption of zeros under another password, so no two chunks hold the
// same bytes and a chunk out of place would show.
TEST_F(CliStreamsTest, AStrongFileOverTwoGigabytesRoundTrips) {
  constexpr long long kBytes = 2147483648LL + 70000;
  // head stops reading once it has enough: the writer's broken pipe is expected.
  const std::string made = "set +o pipefail; head -c " + std::to_string(kBytes) +
                           " /dev/zero | ZORVANEL_TEST_ARGON2=1,8 \"$Z\" encrypt -q -s -p pw - - | head -c " +
                           std::to_string(kBytes) + " > big.bin";
  ASSERT_EQ(Shell(made).exitCode, 0);
  ASSERT_EQ(std::filesystem::file_size(folder.File("big.bin")), static_cast<std::uintmax_t>(kBytes));

  const ChildResult sealed = Shell("ZORVANEL_TEST_ARGON2=1,8 \"$Z\" encrypt -q -s -p pw big.bin big.zvn");
  ASSERT_EQ(sealed.exitCode, 0) << sealed.standardError;
  EXPECT_EQ(std::filesystem::file_size(folder.File("big.zvn")),
            static_cast<std::uintmax_t>(90 + kBytes + (kBytes / 65536 + 1) * 17));
  const ChildResult opened = Shell("\"$Z\" decrypt -q -p pw big.zvn back.bin && cmp big.bin back.bin");
  EXPECT_EQ(opened.exitCode, 0) << opened.standardError;
  std::filesystem::remove(folder.File("back.bin"));
  const ChildResult streamed = Shell("\"$Z\" decrypt -q -p pw - - < big.zvn | cmp big.bin -");
  EXPECT_EQ(streamed.exitCode, 0) << streamed.standardError;
  EXPECT_TRUE(SpoolNames().empty());
}

}  // namespace
}  // namespace zorvanel
