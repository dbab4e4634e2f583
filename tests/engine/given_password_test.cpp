// Which bytes a password is, for every source and use: the table both
// windows and zorvanel-cli rely on. Spellings are given explicitly, so the
// same rows hold on Linux and under Wine.
#include "engine/given_password.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/text_codec.h"

namespace zorvanel {
namespace {

// As an older Windows build on an English system keyed a typed password.
std::optional<std::string> Cp1252Spelling(std::string_view typed) {
  // Only the word used in the rows gets a different spelling; any other text comes back unchanged,
  // which is why the plain row gets no older bytes.
  if (typed == "café") return std::string("caf\xE9");
  return std::string(typed);
}

// This is a default-constructed spelling; its rows still expect code page 936 bytes and never an
// older spelling.
constexpr PasswordSpelling kCodePage936Only{};
// The older-build spelling is added here, and the rows expect it to be offered only where it
// differs from the code page 936 bytes.
constexpr PasswordSpelling kOlderWindows{&Utf8ToCp936, &Cp1252Spelling};

const PasswordUse kEncryptCompatible{.encrypting = true, .format = FileFormat::Compatible};
const PasswordUse kEncryptStrong{.encrypting = true, .format = FileFormat::Strong};
const PasswordUse kOpenCompatible{.format = FileFormat::Compatible};
const PasswordUse kOpenStrong{.format = FileFormat::Strong};
// No format is chosen here, so a password without a code page 936 form can still be accepted.
const PasswordUse kOpenEither{};

struct PasswordCase {
  const char* name;
  PasswordText given;
  PasswordUse use;
  const PasswordSpelling* spelling;
  std::optional<std::string> compatible;  // nothing: refused with `refusal`
  std::optional<std::string> older = std::nullopt;
  std::optional<std::string> strong = std::nullopt;
  // This is the refusal expected by rows that list nothing after the spelling.
  Text refusal = Text::EnterPassword;
};

// clang-format off
const PasswordCase kCases[] = {
    {"ChineseTypedKeysInCodePage936", {"密码"}, kEncryptCompatible, &kCodePage936Only, "\xC3\xDC\xC2\xEB",
     std::nullopt, "密码"},
    {"OlderSpellingWhereItDiffers", {"café"}, kOpenCompatible, &kOlderWindows, "caf\xA8\xA6", "caf\xE9", "café"},
    {"NoOlderSpellingWhereItIsTheSame", {"plain"}, kOpenCompatible, &kOlderWindows, "plain", std::nullopt, "plain"},
    {"EmptyIsRefused", {""}, kEncryptCompatible, &kCodePage936Only, std::nullopt},
    {"EmptyIsRefusedForStrongToo", {""}, kEncryptStrong, &kCodePage936Only, std::nullopt},
    {"LackingCodePage936IsRefusedForCompatible", {"한국어"}, kEncryptCompatible, &kCodePage936Only, std::nullopt,
     std::nullopt, std::nullopt, Text::PasswordUnrepresentable},
    {"LackingCodePage936IsRefusedOpeningACompatibleFile", {"한국어"}, kOpenCompatible, &kCodePage936Only,
     std::nullopt, std::nullopt, std::nullopt, Text::PasswordUnrepresentable},
    {"LackingCodePage936StillOpensFilesOfEitherFormat", {"한국어"}, kOpenEither, &kCodePage936Only, "한국어",
     std::nullopt, "한국어"},
    {"StrongKeysWithTheUtf8Text", {"한국어"}, kEncryptStrong, &kCodePage936Only, "한국어", std::nullopt, "한국어"},
    {"StrongIgnoresARememberedForm", {"密码", PasswordSource::Typed, "\x01\x02"}, kOpenStrong, &kCodePage936Only,
     "密码", std::nullopt, "密码"},
    {"RememberedBytesKeyTheCompatibleFormat", {"密码", PasswordSource::Typed, "\xC3\xDC\xC2\xEB!"},
     kOpenCompatible, &kCodePage936Only, "\xC3\xDC\xC2\xEB!", std::nullopt, "密码"},
    {"FileLineInUtf8IsConverted", {"\xEF\xBB\xBF密码", PasswordSource::File}, kOpenCompatible, &kCodePage936Only,
     "\xC3\xDC\xC2\xEB", std::nullopt, "密码"},
    {"FileLineNotUtf8IsTakenAsCodePage936", {"\xC3\xDC\xC2\xEB", PasswordSource::File}, kOpenEither, &kOlderWindows,
     "\xC3\xDC\xC2\xEB"},
    {"FileLineNotUtf8CannotKeyStrong", {"\xC3\xDC\xC2\xEB", PasswordSource::File}, kOpenStrong, &kCodePage936Only,
     std::nullopt, std::nullopt, std::nullopt, Text::PasswordNotUtf8},
    {"FileLineOfOnlyAByteOrderMarkIsEmpty", {"\xEF\xBB\xBF", PasswordSource::File}, kOpenCompatible,
     &kCodePage936Only, std::nullopt},
};
// clang-format on

class GivenPasswordTest : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(GivenPasswordTest, KeysWithTheBytesOfItsFormat) {
  const PasswordCase& row = GetParam();
  // The source, the use and the spelling together decide both the bytes and any refusal in one
  // call.
  const PasswordOutcome outcome = MakePassword(row.given, row.use, *row.spelling);
  // Rows without compatible bytes expect no password at all, so only the refusal text is checked.
  if (!row.compatible) {
    EXPECT_FALSE(outcome.password.has_value());
    EXPECT_EQ(outcome.refusal, row.refusal);
    return;
  }
  // The refusal is printed as a number so a wrongly refused row shows why.
  ASSERT_TRUE(outcome.password.has_value()) << static_cast<int>(outcome.refusal);
  // Keys are compared with the password's own accessors, so both routes must give the same bytes.
  const PasswordKeys keys = outcome.password->keys();
  EXPECT_EQ(outcome.password->compatibleBytes(), *row.compatible);
  EXPECT_EQ(keys.bytes(), *row.compatible);
  EXPECT_EQ(keys.olderBytes(), row.older);
  EXPECT_EQ(keys.strongBytes(), row.strong);
  EXPECT_EQ(outcome.password->strongBytes(), row.strong);
}

INSTANTIATE_TEST_SUITE_P(Sources, GivenPasswordTest, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The strength is weighed on the text as given, without a file's byte order mark.
TEST(GivenPassword, TheTextIsWhatWasGivenWithoutAByteOrderMark) {
  // The byte order mark is dropped before the text is kept, so text() holds just the six letters.
  const PasswordOutcome outcome =
      MakePassword({"\xEF\xBB\xBFsecret", PasswordSource::File}, kEncryptCompatible, kCodePage936Only);
  ASSERT_TRUE(outcome.password.has_value());
  EXPECT_EQ(outcome.password->text(), "secret");
}

}  // namespace
}  // namespace zorvanel
