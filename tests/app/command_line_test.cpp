/*
 * Checks how SplitCommandLine breaks a UTF-8 command line into arguments after dropping the
 * program name, and how PathBoxFromArguments turns those arguments into the text of the path box
 * or into a refusal. The split rows run as one parameterized suite, each test named by its row.
 * The path box rows loop over a table with a trace per row: Windows path conventions for ordinary
 * names, and a '/' convention for names holding line breaks.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>


namespace zorvanel {
namespace {

// One split row. name becomes the generated test's name, so it may hold only letters, digits and
// underscores. arguments never include the program name.
struct SplitCase {
  const char* name;
  std::string line;
  std::vector<std::string> arguments;
};

// The line is UTF-8 (the Windows program's UTF-16 line converted): no byte
// pairs with the next, so a byte of 0x80 or more never hides a quote or a
// separator, and one at the very end is kept.
const SplitCase kSplitCases[] = {
    {"QuotedProgramAndQuotedPathWithSpaces", "\"C:\\Zorvanel.exe\" \"D:\\My Files\\a b.txt\" x",
     {"D:\\My Files\\a b.txt", "x"}},
    {"UnquotedPathStopsAtTheSpace", "zorvanel D:\\My Files\\a.txt", {"D:\\My", "Files\\a.txt"}},
    {"NoArguments", "\"C:\\Zorvanel.exe\"", {}},
    {"UnquotedProgramNameWithoutSpace", "zorvanel.exe", {}},
    {"EmptyLine", "", {}},
    {"QuotedProgramSkipsOnlyOneSpace", "\"p\"  a", {"a"}},
    {"QuotedProgramFollowedDirectlyByArgument", "\"p\"a b", {"a", "b"}},
    {"UnclosedProgramQuoteSwallowsTheLine", "\"C:\\Zorvanel.exe a b", {}},
    {"EmptyQuotedArgumentCounts", "p \"\" D:\\a.txt", {"", "D:\\a.txt"}},
    {"TabsAndControlBytesSeparate", "p a\tb\x01" "c\x1f" "d", {"a", "b", "c", "d"}},
    {"UnclosedQuoteRunsToTheEnd", "p \"a b", {"a b"}},
    {"QuoteInsideAWordOpensAQuotedArgument", "p ab\"c d\"e", {"ab", "c d", "e"}},
    {"BackslashIsOrdinary", "p \"a\\\" b", {"a\\", "b"}},
    {"KoreanQuotedPathWithASpace", "\"C:\\Zorvanel.exe\" \"C:\\\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4 \xed\x8c\x8c\xec\x9d\xbc.txt\"",
     {"C:\\\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4 \xed\x8c\x8c\xec\x9d\xbc.txt"}},
    {"EmojiUnquotedStopsAtTheSpace", "p \xf0\x9f\x98\x80 smile.txt", {"\xf0\x9f\x98\x80", "smile.txt"}},
    {"ByteAfterHighByteStillSeparates", "p \xc3\xa9 \"x\"", {"\xc3\xa9", "x"}},
    {"HighByteAtTheEndIsKept", "p ab\xd6", {"ab\xd6"}},
    {"LoneSurrogateTravelsAsWtf8", "p \"\xed\xa0\x80.txt\"", {"\xed\xa0\x80.txt"}},
    {"ChineseFileName", "p \"D:\\\xe6\x8c\x87.txt\"", {"D:\\\xe6\x8c\x87.txt"}},
    {"ZeroByteEndsTheLine", std::string("p a\0b", 5), {"a"}},
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, GivesTheArgumentsInOrder) {
  EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().arguments);
}

// The name generator returns each row's own name, so a failure is reported under that row's name
// rather than under an index.
INSTANTIATE_TEST_SUITE_P(Lines, SplitCommandLineTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Conventions built from just '/', so the refusal cases can use Linux-style absolute paths.
constexpr PathConventions kLinuxPaths{'/'};

TEST(PathBoxFromArgumentsTest, OnePathAsItIsSeveralOnePerLine) {
  struct Case {
    const char* label;
    std::vector<std::string> arguments;
    std::optional<std::string> pathBox;
  };
  // An empty first argument yields no box at all, while empty arguments after it are dropped. One
  // path goes in as it is. Several go in one per line, each line ending in CR LF: {"a.txt",
  // "D:\\b", "", "c"} gives "a.txt\r\nD:\\b\r\nc\r\n".
  const Case cases[] = {
      {"none", {}, std::nullopt},
      {"empty first", {"", "D:\\a.txt"}, std::nullopt},
      {"one", {"D:\\My Files\\a b.txt"}, "D:\\My Files\\a b.txt"},
      {"one and an empty one", {"a.txt", ""}, "a.txt"},
      {"several", {"a.txt", "D:\\b", "", "c"}, "a.txt\r\nD:\\b\r\nc\r\n"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.label);
    const HandedNames taken = PathBoxFromArguments(item.arguments, kWindowsPaths, Language::Chinese);
    EXPECT_EQ(taken.pathBox, item.pathBox);
    // None of these names holds a line break, so none may be refused.
    EXPECT_EQ(taken.refusal, std::nullopt);
  }
}

// A name with CR or LF would come back from the box as several paths, the
// later ones chosen by whoever named the file: every such name is refused
// with all the others, and the message shows it escaped as zorvanel-cli does.
TEST(PathBoxFromArgumentsTest, ANameHoldingALineBreakIsRefusedWithTheOthers) {
  struct Case {
    const char* label;
    std::vector<std::string> arguments;
    const char* refusal;
  };
  const Case cases[] = {
      {"one, a line feed before an absolute path",
       {"/share/evil\n/home/me/secret.txt"},
       "文件名“/share/evil\\u{a}/home/me/secret.txt”含有换行符，不能使用！"},
      {"one, a carriage return", {"/share/a\rb"}, "文件名“/share/a\\u{d}b”含有换行符，不能使用！"},
      {"one, CR LF at the end", {"/share/a\r\n"}, "文件名“/share/a\\u{d}\\u{a}”含有换行符，不能使用！"},
      {"the last of several", {"/a", "/b", "/c\n/d"}, "文件名“/c\\u{a}/d”含有换行符，不能使用！"},
      {"the first of several, with a byte not UTF-8",
       {"/caf\xe9\n", "/b"},
       "文件名“/caf\\xe9\\u{a}”含有换行符，不能使用！"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.label);
    const HandedNames taken = PathBoxFromArguments(item.arguments, kLinuxPaths, Language::Chinese);
    EXPECT_EQ(taken.pathBox, std::nullopt);
    EXPECT_EQ(taken.refusal, item.refusal);
  }
  // The same refusal with Language::English, showing that the language argument alone picks the
  // wording.
  EXPECT_EQ(PathBoxFromArguments({"/share/evil\n/x"}, kLinuxPaths, Language::English).refusal,
            "The file name \"/share/evil\\u{a}/x\" holds a line break and cannot be used!");
}

}  // namespace
}  // namespace zorvanel
