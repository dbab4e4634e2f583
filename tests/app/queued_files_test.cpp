/*
 * Checks that QueuedFilesTip turns the path box's text into a tip listing the queued paths after
 * their count, comparing whole strings. Text with no line break (one path, the initial prompt, an
 * empty box) gives no tip. Paths split by CRLF or bare LF are each listed, and a trailing or lone
 * line break adds no entry. A last check shows that the language argument picks the tip's words.
 */
#include "app/queued_files.h"

#include <gtest/gtest.h>

namespace zorvanel {
namespace {

struct Case {
  const char* name;
  const char* box;
  const char* tip;
};

const Case kCases[] = {
    {"OnePath", "/home/u/a.txt", ""},
    {"InitialText", "可直接拖拽文件到这里", ""},
    {"EmptyBox", "", ""},
    {"DropOfThree", "/d/a.bin\r\n/d/b.bin\r\n/d/c.bin\r\n", "3 个文件：\n/d/a.bin\n/d/b.bin\n/d/c.bin"},
    {"TypedWithLoneLineFeeds", "/d/a.bin\n/d/b.bin", "2 个文件：\n/d/a.bin\n/d/b.bin"},
    {"OnePathWithItsLineBreak", "/d/a.bin\r\n", "1 个文件：\n/d/a.bin"},
    {"OnlyLineBreaks", "\r\n\r\n", ""},
};

class QueuedFilesTipTest : public ::testing::TestWithParam<Case> {};

TEST_P(QueuedFilesTipTest, ListsEachPathWithTheCount) {
  EXPECT_EQ(QueuedFilesTip(GetParam().box, Language::Chinese), GetParam().tip);
}

// The name generator makes each case's name the test's suffix, so names must stay unique and valid
// as identifiers.
INSTANTIATE_TEST_SUITE_P(Boxes, QueuedFilesTipTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

TEST(QueuedFilesTipTest, SpeaksTheWindowsLanguage) {
  EXPECT_EQ(QueuedFilesTip("/a\r\n/b\r\n", Language::English), "2 files:\n/a\n/b");
}

}  // namespace
}  // namespace zorvanel
