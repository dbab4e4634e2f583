// Save and browse dialog settings in the Windows form, as QFileDialog takes them.
#include <gtest/gtest.h>

#include "dialog_filter.h"

namespace zorvanel::testing {
namespace {

// Each case pairs a Windows-style filter, whose parts alternate between a description and its
// patterns split by '|', with the Qt name filters expected from it.
struct FilterCase {
  const char* filter;
  const char* expected;  // entries joined with ";;"
};

// Traced: "图片|*.png;*.jpg|所有文件|*.*" yields two entries, ';' between patterns becomes a space and
// "*.*" becomes "*". Trailing spaces after a pattern are dropped, and an empty filter or a lone
// description yields no entry.
constexpr FilterCase kFilters[] = {
    {"*.txt|*.txt", "*.txt (*.txt)"},
    {"*|*", "* (*)"},
    {"所有文件|*.*", "所有文件 (*)"},
    {"图片|*.png;*.jpg|所有文件|*.*", "图片 (*.png *.jpg);;所有文件 (*)"},
    {"*.gz|*.gz  ", "*.gz (*.gz)"},
    {"", ""},
    {"lonely", ""},
};

TEST(DialogFilter, PairsBecomeNameFilters) {
  for (const FilterCase& item : kFilters) {
    SCOPED_TRACE(item.filter);
    EXPECT_EQ(qt::QtNameFilters(item.filter).join(QStringLiteral(";;")), QString::fromUtf8(item.expected));
  }
}

// Only the leading "*" and "." go, so "*.tar.gz" keeps its inner dot as "tar.gz"; "*" and "*.*"
// match any extension and give an empty suffix.
TEST(DialogFilter, DefaultExtensionLosesStarAndDot) {
  const std::pair<const char*, const char*> cases[] = {
      {"*.txt", "txt"}, {".txt", "txt"}, {"*.tar.gz", "tar.gz"}, {"*", ""}, {"", ""}, {"*.*", ""},
  };
  for (const auto& [extension, suffix] : cases) {
    SCOPED_TRACE(extension);
    EXPECT_EQ(qt::QtDefaultSuffix(extension), QString::fromUtf8(suffix));
  }
}

}  // namespace
}  // namespace zorvanel::testing
