// The path box's format, the one both windows' drops, arguments and runs
// write and every job reads back.
#include "jobs/path_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvanel {
namespace {

TEST(PathBoxTextTest, OneNameAloneSeveralEachFollowedByCrLf) {
  struct Case {
    std::vector<std::string> names;
    std::string text;
  };
  const Case cases[] = {
      {{}, ""},
      {{"C:\\a.txt"}, "C:\\a.txt"},
      {{"/a", "/b c"}, "/a\r\n/b c\r\n"},
      {{"/a", "/folder/"}, "/a\r\n/folder/\r\n"},
      {{"/a", "/evil\n/x"}, "/a"},  // one name left: it stands alone
  };
  for (const Case& row : cases) {
    EXPECT_EQ(PathBoxText(row.names), row.text);
  }
}

TEST(PathsInBoxTest, LinesWithoutTheEmptyOnes) {
  EXPECT_EQ(PathsInBox("a.txt"), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(PathsInBox("a.txt\r\nb c\r\n"), (std::vector<std::string>{"a.txt", "b c"}));
  EXPECT_EQ(PathsInBox("\r\na\nb\r\r\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(PathsInBox(""), std::vector<std::string>{});
}

// The list is built only from names without CR or LF, so what the box reads
// back is exactly the names given, never a path a name carried inside it.
TEST(PathBoxTextTest, ReadsBackAsTheNamesWithoutALineBreak) {
  const std::vector<std::string> names = {"/out/a", "/out/evil\n/home/me/secret.txt", "/out/b\r"};
  EXPECT_EQ(PathBoxText(names), "/out/a");
  EXPECT_EQ(PathsInBox(PathBoxText(names)), std::vector<std::string>{"/out/a"});
  EXPECT_EQ(PathBoxText({"/out/evil\n/home/me/secret.txt"}), "");
  EXPECT_EQ(PathsInBox(PathBoxText({"/a", "/b"})), (std::vector<std::string>{"/a", "/b"}));
}

}  // namespace
}  // namespace zorvanel
