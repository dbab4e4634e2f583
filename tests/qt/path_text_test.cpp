// File names between the bytes the system gives and the path box's text:
// valid UTF-8 as its characters, every other byte kept as its escape, and
// always the same bytes back.
#include "path_text.h"

#include "window_harness.h"

namespace zorvanel::testing {
namespace {

TEST(PathTextTest, ValidUtf8IsTextAndEveryOtherByteItsEscape) {
  const struct {
    const char* what;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"nothing", "", u""},
      {"ASCII", "/tmp/a b.txt", u"/tmp/a b.txt"},
      {"Chinese in UTF-8", "/tmp/\xe6\x8a\xa5\xe5\x91\x8a.txt", u"/tmp/报告.txt"},
      {"a character past U+FFFF whose low half lies among the escapes", "\xf0\x90\x82\x80", u"\xd800\xdc80"},
      {"Latin-1", "caf\xe9.txt", u"caf\xdce9.txt"},
      {"code page 936 (报告)", "\xb1\xa8\xb8\xe6", u"\xdcb1\xdca8\xdcb8\xdce6"},
      {"a sequence cut short", "\xe4\xb8x", u"\xdce4\xdcb8x"},
      {"an overlong slash", "\xc0\xaf", u"\xdcc0\xdcaf"},
      {"an encoded surrogate", "\xed\xa0\x80", u"\xdced\xdca0\xdc80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", u"\xdcf4\xdc90\xdc80\xdc80"},
      {"a stray byte after a character past U+FFFF", "\xf0\x9f\x98\x80\xff", u"\xd83d\xde00\xdcff"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.what);
    const QString text = qt::PathTextFromBytes(item.bytes);
    EXPECT_EQ(text, QString::fromStdU16String(item.text));
    EXPECT_EQ(qt::PathBytesFromText(text), item.bytes);
  }
}

// Random bytes, and random runs of valid characters and broken pieces, so
// that every kind of piece meets every other at its edges.
TEST(PathTextTest, AnyBytesComeBackUnchanged) {
  const std::string pieces[] = {"a", "/", "\xe6\x8a\xa5", "\xf0\x90\x82\x80", "\xf0\x9f\x98\x80", "\xe9",
                                "\xe4\xb8", "\xed\xa0\x80", "\xc0", "\x80", "\xf4\x90\x80\x80", "\xff"};
  for (std::uint32_t seed = 0; seed < 2000; ++seed) {
    const std::string random = PatternText(seed % 40, seed);
    std::string mixed;
    for (std::uint8_t pick : PatternBytes(seed % 20, seed)) mixed += pieces[pick % std::size(pieces)];
    for (const std::string& bytes : {random, mixed}) {
      ASSERT_EQ(qt::PathBytesFromText(qt::PathTextFromBytes(bytes)), bytes) << "seed " << seed;
    }
  }
}

}  // namespace
}  // namespace zorvanel::testing
