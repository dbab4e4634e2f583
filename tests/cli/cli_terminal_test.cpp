// zorvanel-cli on a terminal: the password asked without echo (twice for a
// new encrypted file) and the progress bar, shown only on a terminal.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "cli/cli_folder.h"
#include "cli/cli_process.h"
#include "cli/terminal_session.h"

namespace zorvanel {
namespace {

using testing::CliFolder;
using testing::RunCliOnTerminal;
using testing::SplitAtSpaces;
using testing::TerminalRun;
using testing::TerminalSession;
using namespace std::string_view_literals;

// Searches the raw bytes the terminal received, carriage returns and control bytes included, so a
// text matches only if the tool wrote it in one unbroken run.
bool Shows(const std::string& screen, std::string_view text) { return screen.find(text) != std::string::npos; }

TEST(CliTerminalTest, AsksForThePasswordTwiceWithoutEchoAndKeysWithIt) {
  CliFolder folder;
  folder.Write("report.txt", "the content");
  folder.Write("pw", "open sesame\n");

  // Two typed entries, one for the password prompt and one for the confirmation; no -p is given,
  // so the password can only come from them.
  const TerminalRun run = RunCliOnTerminal(SplitAtSpaces("encrypt report.txt report.enc"), folder.path(),
                                           {"open sesame", "open sesame"});

  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(Shows(run.screen, "密码：")) << run.screen;
  EXPECT_TRUE(Shows(run.screen, "确认：")) << run.screen;
  // The typed text never appearing shows that echo was off at both prompts.
  EXPECT_FALSE(Shows(run.screen, "sesame")) << run.screen;
  EXPECT_TRUE(Shows(run.screen, "创建加密文件“report.enc”成功！")) << run.screen;
  // The file's line holds the same text that was typed, so a successful verify with it shows the
  // typed password keyed the file.
  EXPECT_EQ(folder.Run("verify -p pw report.enc").exitCode, 0);
}

TEST(CliTerminalTest, DecryptAsksOnceAndWrongPasswordIsReported) {
  CliFolder folder;
  folder.Write("report.txt", "the content");
  folder.Write("pw", "open sesame\n");
  // Made with -q and -p so that this setup run asks nothing on the terminal.
  ASSERT_EQ(folder.Run("encrypt -q -p pw report.txt report.enc").exitCode, 0);

  const TerminalRun run = RunCliOnTerminal(SplitAtSpaces("decrypt report.enc back.txt"), folder.path(), {"sesame"});

  // A wrong password ends with 4, apart from the 1 that the prompt refusals below end with.
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_FALSE(Shows(run.screen, "确认：")) << run.screen;
  EXPECT_TRUE(Shows(run.screen, "不正确的密码！")) << run.screen;
  // No output file is left behind after the failed decryption.
  EXPECT_FALSE(folder.Snapshot().contains("back.txt"));
}

TEST(CliTerminalTest, DifferingConfirmationIsRefusedAndWritesNothing) {
  CliFolder folder;
  folder.Write("report.txt", "the content");
  const testing::FolderSnapshot before = folder.Snapshot();

  const TerminalRun run =
      RunCliOnTerminal(SplitAtSpaces("encrypt report.txt"), folder.path(), {"open sesame", "open sesame "});

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Shows(run.screen, "对不起，两次密码不一致！")) << run.screen;
  // The whole folder is compared, not one name, because no target is named and the tool picks its
  // own.
  EXPECT_EQ(folder.Snapshot(), before);
}

TEST(CliTerminalTest, EmptyPasswordIsRefusedWithoutAskingForConfirmation) {
  CliFolder folder;
  folder.Write("report.txt", "the content");

  const TerminalRun run = RunCliOnTerminal(SplitAtSpaces("encrypt report.txt"), folder.path(), {""});

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_FALSE(Shows(run.screen, "确认：")) << run.screen;
  EXPECT_TRUE(Shows(run.screen, "请输入密码！")) << run.screen;
}

// However the prompt ends, the shell gets its terminal back with echo on,
// and nothing is written.
struct PromptEnding {
  const char* name;
  const char* typedFirst;  // typed at the first prompt before the ending, if any ("" for nothing)
  std::string_view keys;   // the keys that end it, or empty for a signal from outside
  int signalNumber;        // sent from outside when keys is empty
  int exitCode;            // as a shell reports it: 128 + n for signal n
  const char* message;     // nullptr: no message expected
};

constexpr PromptEnding kPromptEndings[] = {
    {"CtrlC", "", "\x03"sv, 0, 128 + SIGINT, nullptr},
    {"CtrlBackslashQuits", "", "\x1c"sv, 0, 128 + SIGQUIT, nullptr},
    {"Terminated", "", {}, SIGTERM, 128 + SIGTERM, nullptr},
    {"HungUp", "", {}, SIGHUP, 128 + SIGHUP, nullptr},
    {"AlarmWithoutHandler", "", {}, SIGALRM, 128 + SIGALRM, nullptr},
    {"CtrlD", "", "\x04"sv, 0, 1, "没有输入密码！"},
    {"CtrlDAfterSomeLetters", "", "sec\x04\x04"sv, 0, 1, "没有输入密码！"},
    {"CtrlDAtConfirmation", "secret\n", "\x04"sv, 0, 1, "没有输入密码！"},
    {"QuitAtConfirmation", "secret\n", "\x1c"sv, 0, 128 + SIGQUIT, nullptr},
    {"ZeroByteTyped", "", "sec\0ret\n"sv, 0, 1, "密码不能含有零字节！"},
};

class CliPromptEndingTest : public ::testing::TestWithParam<PromptEnding> {};

TEST_P(CliPromptEndingTest, LeavesEchoOnAndWritesNothing) {
  const PromptEnding& ending = GetParam();
  CliFolder folder;
  folder.Write("report.txt", "the content");
  const testing::FolderSnapshot before = folder.Snapshot();
  TerminalSession session(SplitAtSpaces("encrypt report.txt report.enc"), folder.path());

  // Keys are typed only once the prompt shows; typed earlier, before the tool turns echo off, the
  // terminal could echo them.
  ASSERT_TRUE(session.WaitForScreen("密码：")) << session.screen();
  EXPECT_FALSE(session.EchoIsOn());
  // Only the rows that end at the confirmation type a first password, and they must see the second
  // prompt before the ending is sent.
  if (std::string_view(ending.typedFirst).size() > 0) {
    session.Type(ending.typedFirst);
    ASSERT_TRUE(session.WaitForScreen("确认：")) << session.screen();
  }
  if (!ending.keys.empty()) {
    session.Type(ending.keys);
  } else {
    session.Signal(ending.signalNumber);
  }
  // Reads until the tool's side of the terminal closes, then returns the leader's exit code, which
  // mirrors how the tool ended.
  const int exitCode = session.Finish();

  EXPECT_EQ(exitCode, ending.exitCode) << session.screen();
  // The terminal's settings outlive the tool, so echo must be back on whether it exited, read end
  // of file or was killed by a signal.
  EXPECT_TRUE(session.EchoIsOn());
  if (ending.message != nullptr) {
    EXPECT_TRUE(Shows(session.screen(), ending.message)) << session.screen();
  }
  EXPECT_FALSE(Shows(session.screen(), "secret")) << session.screen();
  EXPECT_EQ(folder.Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Endings, CliPromptEndingTest, ::testing::ValuesIn(kPromptEndings),
                         [](const ::testing::TestParamInfo<PromptEnding>& row) { return row.param.name; });

// Ctrl-Z stops the tool with the terminal as it found it; resumed, it hides
// the input again, asks again and goes on.
TEST(CliTerminalTest, SuspendedAtThePromptTheShellGetsEchoAndResumedItAsksAgain) {
  CliFolder folder;
  folder.Write("report.txt", "the content");
  folder.Write("pw", "open sesame\n");
  TerminalSession session(SplitAtSpaces("encrypt report.txt report.enc"), folder.path());
  ASSERT_TRUE(session.WaitForScreen("密码：")) << session.screen();

  // Ctrl-Z; the terminal sends the stop signal to the foreground group, which is the tool's own
  // group.
  session.Type("\x1a");
  ASSERT_TRUE(session.WaitUntilStopped());
  // Checked while the tool is stopped: echo must already be restored before it stops.
  EXPECT_TRUE(session.EchoIsOn());

  session.Signal(SIGCONT);
  // Two occurrences, because the first prompt is still in the screen; the second shows it asked
  // again after resuming.
  ASSERT_TRUE(session.WaitForScreen("密码：", 2)) << session.screen();
  EXPECT_FALSE(session.EchoIsOn());
  session.Type("open sesame\n");
  ASSERT_TRUE(session.WaitForScreen("确认：")) << session.screen();
  session.Type("open sesame\n");

  EXPECT_EQ(session.Finish(), 0) << session.screen();
  EXPECT_TRUE(session.EchoIsOn());
  EXPECT_FALSE(Shows(session.screen(), "sesame")) << session.screen();
  EXPECT_EQ(folder.Run("verify -p pw report.enc").exitCode, 0);
}

TEST(CliTerminalTest, ProgressBarShowsOnATerminalUnlessQuiet) {
  CliFolder folder;
  folder.Write("pw", "secret\n");
  // 3 << 20 is 3,145,728 bytes.
  folder.Write("big.bin", std::string(3 << 20, 'z'));

  // No typed entries: -p reads the password from the file, so no prompt shows.
  const TerminalRun shown = RunCliOnTerminal(SplitAtSpaces("encrypt -p pw big.bin big.enc"), folder.path());
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_TRUE(Shows(shown.screen, "100%")) << shown.screen;
  EXPECT_TRUE(Shows(shown.screen, "MB/s")) << shown.screen;
  EXPECT_TRUE(Shows(shown.screen, "创建加密文件“big.enc”成功！")) << shown.screen;

  const TerminalRun quiet = RunCliOnTerminal(SplitAtSpaces("decrypt -q -p pw big.enc big.out"), folder.path());
  EXPECT_EQ(quiet.exitCode, 0);
  // With -q nothing at all reaches the terminal, not even the success line.
  EXPECT_EQ(quiet.screen, "");
  EXPECT_EQ(folder.Read("big.out"), folder.Read("big.bin"));
}

TEST(CliTerminalTest, NoProgressBarWhenStandardErrorIsAFile) {
  CliFolder folder;
  folder.Write("pw", "secret kx7mpq\n");
  folder.Write("big.bin", std::string(3 << 20, 'z'));

  const testing::CliRun run = folder.Run("encrypt -p pw big.bin big.enc");

  EXPECT_EQ(run.exitCode, 0);
  // The exact equality rules out progress bytes and any other line, such as a weak-password
  // warning, so this password must not draw one.
  EXPECT_EQ(run.standardError, "创建加密文件“big.enc”成功！\n");
}

// Each piece the terminal was sent between carriage returns and line ends.
std::vector<std::string> ScreenPieces(const std::string& screen) {
  // Starts with one empty piece, and each CR or LF starts another, so "a\r\nb" gives "a", "" and
  // "b".
  std::vector<std::string> pieces(1);
  for (const char byte : screen) {
    if (byte == '\r' || byte == '\n') {
      pieces.emplace_back();
    } else {
      pieces.back() += byte;
    }
  }
  return pieces;
}

TEST(CliTerminalTest, ARunOverManyFilesAsksOnceAndShowsTheWholeRunWithinTheTerminalWidth) {
  CliFolder folder;
  folder.Write("pw", "open sesame\n");
  folder.Write("one.bin", std::string(3 << 20, 'a'));
  folder.Write("two.bin", std::string(2 << 20, 'b'));

  // Twice for encrypting, however many files.
  const TerminalRun encrypted = RunCliOnTerminal(SplitAtSpaces("encrypt -t enc one.bin two.bin"), folder.path(),
                                                 {"open sesame", "open sesame"});
  EXPECT_EQ(encrypted.exitCode, 0) << encrypted.screen;
  // The file counter and percentage for the whole run, not for a single file.
  EXPECT_TRUE(Shows(encrypted.screen, "2/2  100%")) << encrypted.screen;
  EXPECT_TRUE(Shows(encrypted.screen, "MB/s")) << encrypted.screen;
  EXPECT_TRUE(Shows(encrypted.screen, "完成 2 个，失败 0 个")) << encrypted.screen;
  for (const std::string& piece : ScreenPieces(encrypted.screen)) {
    if (Shows(piece, "MB/s")) {
      // The length is counted in bytes, so every redraw of the bar that carries a speed must fit.
      EXPECT_LT(piece.size(), 80u) << piece;
    }
  }

  // Once for decrypting.
  const TerminalRun decrypted =
      RunCliOnTerminal(SplitAtSpaces("decrypt -t dec enc"), folder.path(), {"open sesame"});
  // Decrypting the folder enc with -t dec puts the results under dec/enc, each name given a
  // prefix.
  EXPECT_EQ(decrypted.exitCode, 0) << decrypted.screen;
  // Decrypting asks once, without a confirmation prompt.
  EXPECT_FALSE(Shows(decrypted.screen, "确认：")) << decrypted.screen;
  EXPECT_EQ(folder.Read("dec/enc/已解密_one.bin"), folder.Read("one.bin"));
  EXPECT_EQ(folder.Read("dec/enc/已解密_two.bin"), folder.Read("two.bin"));
}

}  // namespace
}  // namespace zorvanel
