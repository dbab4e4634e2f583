/*
 * Checks the POSIX conversions between UTF-8 and code page 936. Each case either converts and
 * converts back to the same UTF-8, or gives nullopt for bytes that are invalid or have no code.
 * The native conventions use '/' and key passwords with the 936 spelling only, while the ANSI code
 * page conversions give nothing.
 */
#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include "platform/password_spelling.h"
#include "platform/path_conventions.h"

namespace zorvanel {
namespace {

struct CodecCase {
  const char* name;
  std::string_view utf8;
  // nullopt means the input must be refused rather than converted with a substitute.
  std::optional<std::string_view> cp936;
};

const CodecCase kToCp936[] = {
    {"ascii", "abc 123", "abc 123"},
    {"empty", "", ""},
    {"Chinese", "\xE5\xAF\x86\xE7\xA0\x81", "\xC3\xDC\xC2\xEB"},  // 密码
    {"prefix text", "\xE5\xB7\xB2\xE5\x8A\xA0\xE5\xAF\x86_", "\xD2\xD1\xBC\xD3\xC3\xDC_"},  // 已加密_
    {"invalid byte", "a\xFF" "b", std::nullopt},
    {"cut-off sequence", "\xE5\xAF", std::nullopt},
    {"emoji has no code", "a\xF0\x9F\x98\x80" "b", std::nullopt},
};

TEST(PosixTextCodecTest, Utf8ToCp936ConvertsOrGivesNothing) {
  for (const CodecCase& c : kToCp936) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> converted = Utf8ToCp936(c.utf8);
    // Whether a case converts must match the table before the bytes are compared.
    ASSERT_EQ(converted.has_value(), c.cp936.has_value());
    if (converted) {
      EXPECT_EQ(*converted, *c.cp936);
      EXPECT_EQ(Cp936ToUtf8(*converted), std::string(c.utf8)) << "the way back";
    }
  }
}

TEST(PosixTextCodecTest, InvalidCp936GivesNothing) {
  EXPECT_EQ(Cp936ToUtf8("ab\x81"), std::nullopt) << "a lead byte without its second byte";
  // A complete two-byte pair converts.
  EXPECT_EQ(Cp936ToUtf8("\xC3\xDC"), "\xE5\xAF\x86");
}

TEST(PosixTextCodecTest, NativeConventionsKeyPasswordsInCp936) {
  EXPECT_EQ(NativeConventions().separator, '/');
  const PasswordSpelling& native = NativePasswordSpelling();
  EXPECT_EQ(native.current("\xE5\xAF\x86\xE7\xA0\x81"), "\xC3\xDC\xC2\xEB");
  EXPECT_EQ(native.older, nullptr) << "every Linux build keyed with code page 936";
  EXPECT_EQ(Utf8ToAnsiCodePage("caf\xC3\xA9"), std::nullopt);
  EXPECT_EQ(AnsiCodePageToUtf8("caf\xE9"), std::nullopt);
}

}  // namespace
}  // namespace zorvanel
