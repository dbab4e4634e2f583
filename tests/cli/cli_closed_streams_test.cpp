// zorvanel-cli started with standard input, output or error closed, as a
// shell's <&-, >&- and 2>&- leave it: every command ends by itself, never by
// a signal, and does its work. A closed input reads as empty, a closed output
// is refused as the target "-", and a message that cannot be written changes
// no exit code.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::ChildResult;
using testing::TempFolder;

// Exit codes the checks below expect: 1 for an empty password, 3 for input that is not an
// encrypted file, and 6 for a target that cannot be written.
constexpr int kBadInput = 1;
constexpr int kNotEncrypted = 3;
constexpr int kTargetProblem = 6;
// SetUp places this many files in many, and the batch check counts exactly this many entries in
// out/many.
constexpr int kBatchFiles = 200;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Which standard descriptors the run starts without.
struct Closed {
  const char* name;
  bool input;
  bool output;
  bool error;
};

// Each command runs once under each of these five combinations; name only labels the trace.
constexpr Closed kClosures[] = {
    {"<&-", true, false, false},
    {">&-", false, true, false},
    {"2>&-", false, false, true},
    {">&- 2>&-", false, true, true},
    {"<&- >&- 2>&-", true, true, true},
};

// What one command makes when its streams are open.
enum class Made { Encrypted, Decrypted, Nothing, Batch, StandardOutput };

// What it does when its standard input is closed.
enum class WithoutInput { Unchanged, EncryptsEmpty, EmptyPassword, NotEncrypted };

struct Command {
  const char* commandLine;  // split at spaces; run in the folder
  // This is a reference: the strings it names are declared in the test before the commands array
  // and outlive it.
  const std::string& input;  // standard input, when it is open
  Made made;
  WithoutInput withoutInput;
};

// Splits at every single space, so an empty line gives one empty word. For "a b", end 1 gives "a"
// and start 2; find then fails, so end 3 gives "b", and start 4 ends the loop.
std::vector<std::string> SplitAtSpaces(const std::string& line) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t end = std::min(line.find(' ', start), line.size());
    words.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

class CliClosedStreamsTest : public ::testing::Test {
 protected:
  TempFolder folder;
  const std::string content = testing::PatternText(300000, 11);

  void SetUp() override {
    WriteAll(folder.File("pw"), "secret\n");
    WriteAll(folder.File("x"), content);
    // Runs with every stream open, since {} leaves all three flags false; a failed ASSERT here
    // ends SetUp and skips the test body.
    ASSERT_EQ(Run({"encrypt", "-q", "-p", "pw", "x", "x.enc"}, {}, {}).exitCode, 0);
    std::filesystem::create_directory(folder.File("many"));
    for (int number = 0; number < kBatchFiles; ++number) {
      WriteAll(folder.File("many/f" + std::to_string(number)), testing::PatternText(100 + number, number));
    }
    // vault is the encrypted form of many, checked by the command verify -p pw vault.
    ASSERT_EQ(Run({"encrypt", "-q", "-p", "pw", "-t", "vault", "many"}, {}, {}).exitCode, 0);
  }

  [[nodiscard]] ChildResult Run(const std::vector<std::string>& arguments, const std::string& input,
                                const Closed& closed) const {
    std::vector<std::string> argv{ZORVANEL_CLI_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const std::string where = folder.path().string();
    // The hook captures copies of where and closed; if chdir fails it exits with 99, which matches
    // no expected exit code.
    return testing::RunProgram(argv, input, [where, closed] {
      if (::chdir(where.c_str()) != 0) ::_exit(99);
      ::setenv("ZORVANEL_LANGUAGE", "zh", 1);
      if (closed.input) ::close(STDIN_FILENO);
      if (closed.output) ::close(STDOUT_FILENO);
      if (closed.error) ::close(STDERR_FILENO);
    });
  }

  // The file decrypted by a run with every stream open.
  [[nodiscard]] std::string Decrypted(const std::string& name) const {
    // Removed first so a file left by an earlier call cannot pass for this run's result; ReadAll
    // of a missing file gives an empty string.
    std::filesystem::remove(folder.File("check"));
    const ChildResult run = Run({"decrypt", "-q", "-p", "pw", name, "check"}, {}, {});
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.standardError;
    return ReadAll(folder.File("check"));
  }
};

TEST_F(CliClosedStreamsTest, EveryCommandEndsByItselfAndDoesItsWork) {
  const std::string none;
  const std::string password = "secret\n";
  const std::string encrypted = ReadAll(folder.File("x.enc"));
  const Command commands[] = {
      {"encrypt -f -p pw x out.enc", none, Made::Encrypted, WithoutInput::Unchanged},
      {"decrypt -f -p pw x.enc back", none, Made::Decrypted, WithoutInput::Unchanged},
      {"verify -p pw x.enc", none, Made::Nothing, WithoutInput::Unchanged},
      {"encrypt -f -p pw - out.enc", content, Made::Encrypted, WithoutInput::EncryptsEmpty},
      {"decrypt -f -p pw - back", encrypted, Made::Decrypted, WithoutInput::NotEncrypted},
      {"verify -p pw -", encrypted, Made::Nothing, WithoutInput::NotEncrypted},
      {"decrypt -p pw x.enc -", none, Made::StandardOutput, WithoutInput::Unchanged},
      {"encrypt -f -p - x out.enc", password, Made::Encrypted, WithoutInput::EmptyPassword},
      {"encrypt -f -p pw -t out many", none, Made::Batch, WithoutInput::Unchanged},
      {"verify -p pw vault", none, Made::Nothing, WithoutInput::Unchanged},
  };
  for (const Command& command : commands) {
    for (const Closed& closed : kClosures) {
      SCOPED_TRACE(std::string(command.commandLine) + " " + closed.name);
      // Every target is removed before each run, so the exists checks and the decrypted bytes
      // reflect this run alone; out is a folder, hence remove_all.
      std::filesystem::remove(folder.File("out.enc"));
      std::filesystem::remove(folder.File("back"));
      std::filesystem::remove_all(folder.File("out"));
      const ChildResult run = Run(SplitAtSpaces(command.commandLine), command.input, closed);
      // The ASSERT stops the whole test at the first run that ends by a signal.
      ASSERT_EQ(run.signal, 0) << "ended by a signal";
      EXPECT_EQ(run.standardError.find("zorvanel-cli:"), std::string::npos) << run.standardError;

      // A closed input reads as an empty one.
      if (closed.input && command.withoutInput != WithoutInput::Unchanged) {
        // Only commands that read their data or password from standard input reach this switch;
        // they must act as if given empty input, and the continue skips the usual output checks.
        switch (command.withoutInput) {
          case WithoutInput::EncryptsEmpty:
            EXPECT_EQ(run.exitCode, 0) << run.standardError;
            EXPECT_EQ(Decrypted("out.enc"), "");
            break;
          case WithoutInput::EmptyPassword:
            EXPECT_EQ(run.exitCode, kBadInput);
            // With standard error closed nothing is captured, so only the exit code and the
            // missing target are checked.
            if (!closed.error) {
              EXPECT_EQ(run.standardError, "请输入密码！\n");
            }
            EXPECT_FALSE(std::filesystem::exists(folder.File("out.enc")));
            break;
          case WithoutInput::NotEncrypted:
            EXPECT_EQ(run.exitCode, kNotEncrypted);
            if (!closed.error) {
              EXPECT_EQ(run.standardError, "指定文件不是加密文件！\n");
            }
            EXPECT_FALSE(std::filesystem::exists(folder.File("back")));
            break;
          case WithoutInput::Unchanged: break;
        }
        continue;
      }
      // Reached when input is open or the command never reads it, so the expected result follows
      // from made alone.
      switch (command.made) {
        case Made::Encrypted:
          EXPECT_EQ(run.exitCode, 0) << run.standardError;
          // EXPECT_TRUE keeps a mismatch from printing both 300000-byte strings.
          EXPECT_TRUE(Decrypted("out.enc") == content);
          break;
        case Made::Decrypted:
          EXPECT_EQ(run.exitCode, 0) << run.standardError;
          EXPECT_TRUE(ReadAll(folder.File("back")) == content);
          break;
        case Made::Nothing:
          EXPECT_EQ(run.exitCode, 0) << run.standardError;
          break;
        case Made::StandardOutput:
          // A closed output is refused as the target "-" with exit 6 instead of being written to.
          if (closed.output) {
            EXPECT_EQ(run.exitCode, kTargetProblem);
            if (!closed.error) {
              EXPECT_EQ(run.standardError, "标准输出已关闭，无法写出文件内容！\n");
            }
          } else {
            EXPECT_EQ(run.exitCode, 0) << run.standardError;
            EXPECT_TRUE(run.standardOutput == content);
          }
          break;
        case Made::Batch: {
          EXPECT_EQ(run.exitCode, 0) << run.standardError;
          int made = 0;
          // directory_iterator is not recursive, so made counts only the direct entries of
          // out/many.
          for (const auto& entry : std::filesystem::directory_iterator(folder.File("out/many"))) {
            (void)entry;
            ++made;
          }
          EXPECT_EQ(made, kBatchFiles);
          // The batch target keeps the folder name many and gives each file a prefixed name; f199
          // is checked against its source, PatternText(299, 199).
          EXPECT_TRUE(Decrypted("out/many/已加密_f199") == testing::PatternText(100 + 199, 199));
          break;
        }
      }
    }
  }
}

// Messages that cannot be written (a full device as standard error) change
// no exit code; a failed write of the content to standard output is exit 6.
TEST_F(CliClosedStreamsTest, AFailedWriteOfAMessageChangesNothingAndOfTheContentFails) {
  // The test needs a device on which every write fails, so it is skipped where /dev/full is
  // absent.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  // The shell sets up the redirect, so only the child's standard error points at /dev/full; $1 is
  // the folder, $2 the program, and "sh" fills $0.
  const ChildResult verified = testing::RunProgram(
      {"/bin/sh", "-c", "cd \"$1\" && \"$2\" verify -p pw x.enc 2>/dev/full", "sh", folder.path().string(),
       ZORVANEL_CLI_PATH},
      "");
  // The success message of verify cannot be written, yet the exit code stays 0.
  EXPECT_EQ(verified.exitCode, 0);
  const ChildResult written = testing::RunProgram(
      {"/bin/sh", "-c", "cd \"$1\" && \"$2\" decrypt -p pw x.enc - >/dev/full", "sh", folder.path().string(),
       ZORVANEL_CLI_PATH},
      "");
  // Here the content itself goes to /dev/full, so the run fails with 6 and reports this on
  // standard error, which is still open.
  EXPECT_EQ(written.exitCode, kTargetProblem);
  EXPECT_EQ(written.standardError, "写入解密文件失败！\n");
}

}  // namespace
}  // namespace zorvanel
