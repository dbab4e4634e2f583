// The UTF-8 / UTF-16 edge of the Windows build: names in every script,
// characters beyond the basic plane, and the lone surrogates NTFS allows.
#include "platform/windows/wide_text.h"

#include <gtest/gtest.h>

namespace zorvanel {
namespace {

TEST(WideText, RoundTripsEveryKindOfName) {
  const std::wstring names[] = {
      L"",
      L"notes.txt",
      L"\u5DF2\u52A0\u5BC6_notes.txt",                  // 已加密_notes.txt
      L"\uD55C\uAD6D\uC5B4 \uD30C\uC77C.txt",           // 한국어 파일.txt
      L"\xD83D\xDE00 smile.txt",                        // 😀 smile.txt
      std::wstring(L"lone\xD800high") + L"\xDC00",      // unpaired high, then lone low
      std::wstring(1, wchar_t(0xDFFF)) + L"\xD83D",     // low first, high at the end
  };
  for (const std::wstring& name : names) {
    const std::string utf8 = Utf8FromWide(name);
    EXPECT_TRUE(IsWideConvertible(utf8));
    EXPECT_EQ(WideFromUtf8(utf8), name);
    const bool lone = name.find(L'\xD800') != std::wstring::npos || name.find(L'\xDFFF') != std::wstring::npos;
    EXPECT_EQ(IsStrictUtf8(utf8), !lone) << "a lone surrogate is WTF-8, not UTF-8";
  }
}

TEST(WideText, SpellsCharactersAsUtf8) {
  EXPECT_EQ(Utf8FromWide(L"\u5DF2\u52A0\u5BC6_"), "\xE5\xB7\xB2\xE5\x8A\xA0\xE5\xAF\x86_");
  EXPECT_EQ(Utf8FromWide(L"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8FromWide(std::wstring(1, wchar_t(0xD800))), "\xED\xA0\x80");
}

TEST(WideText, BytesThatAreNotUtf8AreFlaggedAndNeverCutShort) {
  const std::string cases[] = {"\xC4\xE3", "a\x80z", "\xC0\xAF", "\xF0\x9F\x98", "\xF5\x80\x80\x80"};
  for (const std::string& bytes : cases) {
    EXPECT_FALSE(IsWideConvertible(bytes)) << bytes;
    EXPECT_FALSE(IsStrictUtf8(bytes)) << bytes;
    EXPECT_FALSE(WideFromUtf8(bytes).empty());
  }
  EXPECT_EQ(WideFromUtf8("a\x80z"), L"a\xFFFDz");
}

}  // namespace
}  // namespace zorvanel
