// The bytes a password file's line stands for, which must be the same on
// Linux and on Windows (this test runs on both, under Wine for the latter).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cli/password_file_text.h"
#include "engine/given_password.h"
#include "engine/path_characters.h"

namespace zorvanel {
namespace {

constexpr std::string_view kGbk = "\xd6\xd0\xce\xc4\xc3\xdc\xc2\xeb";  // 中文密码 in code page 936
constexpr std::string_view kUtf8 = "\xe4\xb8\xad\xe6\x96\x87\xe5\xaf\x86\xe7\xa0\x81";  // 中文密码 in UTF-8

struct FileLineCase {
  const char* name;
  std::string line;
  std::optional<std::string> bytes;  // nothing: refused
};

TEST(PasswordFileTextTest, EveryFormOfALineGivesItsCodePage936Bytes) {
  const FileLineCase cases[] = {
      {"ASCII", "secret", "secret"},
      {"UTF-8", std::string(kUtf8), std::string(kGbk)},
      {"UTF-8 with byte order mark", "\xef\xbb\xbf" + std::string(kUtf8), std::string(kGbk)},
      {"only a byte order mark", "\xef\xbb\xbf", ""},
      {"code page 936", std::string(kGbk), std::string(kGbk)},
      {"code page 936 after a byte order mark", "\xef\xbb\xbf" + std::string(kGbk), std::string(kGbk)},
      {"bytes that are neither", "\xff\xfe" "abc", "\xff\xfe" "abc"},
      {"UTF-8 outside code page 936", "\xf0\x9f\x98\x80", std::nullopt},
      {"overlong UTF-8 slash, so not UTF-8", "\xc0\xaf", "\xc0\xaf"},
      {"UTF-8 surrogate, so not UTF-8", "\xed\xa0\x80", "\xed\xa0\x80"},
      {"UTF-8 cut in a character, so not UTF-8", "\xe4\xb8", "\xe4\xb8"},
  };
  for (const FileLineCase& item : cases) {
    SCOPED_TRACE(item.name);
    EXPECT_EQ(PasswordFileBytes(item.line), item.bytes);
  }
}

// A UTF-16 file's first line is cut at the unit U+000A, never at an LF byte
// inside another unit, and read into UTF-8.
TEST(PasswordFileTextTest, Utf16FirstLineIsReadInUnits) {
  struct Utf16Case {
    const char* name;
    std::string bytes;
    std::optional<std::string> line;  // nothing: refused
    std::optional<std::size_t> lineEnd;
  };
  const Utf16Case cases[] = {
      {"LE with CR LF", std::string("\xff\xfe" "a\0\r\0\n\0b\0", 10), "a", 8},
      {"BE with LF", std::string("\xfe\xff\0a\0\n\0b", 8), "a", 6},
      {"LE, an LF byte inside 上", std::string("\xff\xfe\x0aN\n\0", 6), "\xe4\xb8\x8a", 6},
      {"BE, an LF byte inside 上", std::string("\xfe\xffN\x0a", 4), "\xe4\xb8\x8a", std::nullopt},
      {"a CR alone stays", std::string("\xff\xfe" "a\0\r\0", 6), "a\r", std::nullopt},
      {"a pair", std::string("\xff\xfe=\xd8\0\xde", 6), "\xf0\x9f\x98\x80", std::nullopt},
      {"a last odd byte", std::string("\xff\xfe" "a\0b", 5), "a", std::nullopt},
      {"only the mark", "\xfe\xff", "", std::nullopt},
      {"a lone high surrogate", std::string("\xff\xfe\0\xd8" "a\0", 6), std::nullopt, std::nullopt},
      {"a lone low surrogate", std::string("\xfe\xff\xdc\0", 4), std::nullopt, std::nullopt},
  };
  for (const Utf16Case& item : cases) {
    SCOPED_TRACE(item.name);
    EXPECT_NE(FormOfPasswordFile(item.bytes), PasswordFileForm::Bytes);
    EXPECT_EQ(FirstLineEnd(item.bytes), item.lineEnd);
    EXPECT_EQ(Utf16FirstLine(item.bytes), item.line);
  }
  EXPECT_EQ(FormOfPasswordFile("\xef\xbb\xbf" "a"), PasswordFileForm::Bytes);
  EXPECT_EQ(FirstLineEnd("ab\ncd"), 3u);
}

TEST(PasswordFileTextTest, Utf8IsCheckedForShortestFormsAndRange) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("\x7f"));
  EXPECT_TRUE(IsValidUtf8("\xc2\x80"));
  EXPECT_TRUE(IsValidUtf8("\xef\xbf\xbf"));
  EXPECT_TRUE(IsValidUtf8("\xf4\x8f\xbf\xbf"));  // U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\x80"));
  EXPECT_FALSE(IsValidUtf8("\xc1\xbf"));          // overlong
  EXPECT_FALSE(IsValidUtf8("\xe0\x9f\xbf"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xf0\x8f\xbf\xbf"));  // overlong
  EXPECT_FALSE(IsValidUtf8("\xf4\x90\x80\x80"));  // past U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xe4\xb8\x41"));      // continuation missing
}

}  // namespace
}  // namespace zorvanel
