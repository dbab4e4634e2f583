#include "texts/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text_codec.h"
#include "support/code_page_936_texts.h"

namespace zorvanel {
namespace {

const std::vector<Text>& EveryText() {
  static const std::vector<Text> texts = {
#define ZORVANEL_TEXT_VALUE(name, ...) Text::name,
      ZORVANEL_TEXTS(ZORVANEL_TEXT_VALUE)
#undef ZORVANEL_TEXT_VALUE
  };
  return texts;
}

// The UI tests read the Windows program's texts through the ANSI functions,
// as code page 936 made from the one UTF-8 spelling: every text must survive
// the trip there and back unchanged.
TEST(Texts, EveryTextHasTheSameWordsInBothEncodings) {
  for (const Text text : EveryText()) {
    const std::string_view utf8 = TextOf(text);
    const std::string cp936 = Cp936TextOf(text);
    SCOPED_TRACE(std::string(utf8));
    ASSERT_FALSE(utf8.empty());
    ASSERT_FALSE(cp936.empty());
    EXPECT_EQ(Cp936ToUtf8(cp936), std::string(utf8));
    EXPECT_EQ(cp936.find('\0'), std::string_view::npos);
  }
}

// Bytes known from the code page's own chart, so a codec that agreed with
// itself but not with Windows would still be caught.
TEST(Texts, Cp936BytesMatchTheCodePage) {
  struct Row {
    Text text;
    std::string_view bytes;
  };
  const Row rows[] = {
      {Text::EnterPassword, "\xc7\xeb\xca\xe4\xc8\xeb\xc3\xdc\xc2\xeb\xa3\xa1"},
      {Text::EncryptedPrefix, "\xd2\xd1\xbc\xd3\xc3\xdc\x5f"},
      {Text::DecryptedPrefix, "\xd2\xd1\xbd\xe2\xc3\xdc\x5f"},
      {Text::EncryptedSuccess, "\xb4\xb4\xbd\xa8\xbc\xd3\xc3\xdc\xce\xc4\xbc\xfe\xa1\xb0{0}\xa1\xb1\xb3\xc9\xb9\xa6\xa3\xa1"},
      {Text::RememberCaption, "\xbc\xc7\xd7\xa1\xc3\xdc\xc2\xeb"},
      {Text::BrowseCaption, "\xd1\xa1\xd4\xf1"},
      {Text::EncryptCaption, "\xbc\xd3\xc3\xdc"},
      {Text::DecryptCaption, "\xbd\xe2\xc3\xdc"},
      {Text::OnTopCaption, "\xd6\xc3\xb6\xa5"},
      {Text::AboutCaption, "\xb9\xd8\xd3\xda"},
      {Text::PasswordLabel, "\xc3\xdc\xc2\xeb\xa3\xba"},
      {Text::ConfirmLabel, "\xc8\xb7\xc8\xcf\xa3\xba"},
      {Text::ShowPasswordCaption, "\xb2\xe9\xbf\xb4\xc3\xdc\xc2\xeb"},
      {Text::ProductCaption, "Zorvanel"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Cp936TextOf(row.text), row.bytes) << TextOf(row.text);
  }
  EXPECT_EQ(Cp936TextOf(Text::EncryptedPrefix).size(), 7U);
}

// Values go where their placeholders stand, in one pass: a value that looks
// like a placeholder stays as it is. The tests' code page 936 formatting
// keeps a character whose second byte is "{" whole.
TEST(Texts, FormatTextSubstitutesInOnePass) {
  struct Row {
    std::string made;
    std::string expected;
  };
  const Row rows[] = {
      {SummaryMessage(3, 1), "完成 3 个，失败 1 个"},
      {EncryptedSuccessMessage("{1}{0}"), "创建加密文件“{1}{0}”成功！"},
      {DecryptedSuccessMessage("/a/b"), "创建解密文件“/a/b”成功！"},
      {FormatText(Text::Summary, {"7"}), "完成 7 个，失败 {1} 个"},
      {Cp936FormatText(Text::EncryptedSuccess, {"\x95{0}"}),
       Cp936TextOf(Text::EncryptedSuccess).replace(14, 3, "\x95{0}")},
  };
  for (const Row& row : rows) EXPECT_EQ(row.made, row.expected);
}

TEST(Texts, LineBreaksInsideATextAreCrLf) {
  for (const Text text : EveryText()) {
    const std::string_view words = TextOf(text);
    for (std::size_t at = words.find('\n'); at != std::string_view::npos; at = words.find('\n', at + 1)) {
      ASSERT_GT(at, 0U);
      EXPECT_EQ(words[at - 1], '\r') << words;
    }
  }
}

// The placeholders a text holds, in the order they stand, sorted: a
// translation may move them but must keep every one.
std::vector<std::string> PlaceholdersOf(std::string_view words) {
  std::vector<std::string> found;
  for (std::size_t at = words.find('{'); at != std::string_view::npos; at = words.find('{', at + 1)) {
    const std::size_t end = words.find('}', at);
    if (end != std::string_view::npos) found.emplace_back(words.substr(at, end - at + 1));
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Every language has words for every text, and the Windows program's code page
// 936 holds them: an empty cell fails here.
TEST(Texts, EveryLanguageHasEveryTextInBothEncodings) {
  for (const Language language : kEveryLanguage) {
    for (const Text text : EveryText()) {
      const std::string_view utf8 = TextOf(text, language);
      SCOPED_TRACE(std::string(LanguageCode(language)) + ": " + std::string(TextOf(text)));
      ASSERT_FALSE(utf8.empty());
      EXPECT_EQ(Cp936ToUtf8(Cp936TextOf(text, language)), std::string(utf8));
    }
  }
}

TEST(Texts, EveryTranslationKeepsThePlaceholders) {
  for (const Text text : EveryText()) {
    const std::vector<std::string> chinese = PlaceholdersOf(TextOf(text, Language::Chinese));
    for (const Language language : kEveryLanguage) {
      EXPECT_EQ(PlaceholdersOf(TextOf(text, language)), chinese)
          << LanguageCode(language) << ": " << TextOf(text, language);
    }
  }
}

TEST(Texts, EveryTranslationBreaksLinesWithCrLf) {
  for (const Language language : kEveryLanguage) {
    for (const Text text : EveryText()) {
      const std::string_view words = TextOf(text, language);
      for (std::size_t at = words.find('\n'); at != std::string_view::npos; at = words.find('\n', at + 1)) {
        ASSERT_GT(at, 0U);
        EXPECT_EQ(words[at - 1], '\r') << words;
      }
    }
  }
}

// Builds recognise each other's outputs by the prefixes: the same bytes in
// every language.
TEST(Texts, OutputPrefixesAreTheSameInEveryLanguage) {
  for (const Language language : kEveryLanguage) {
    EXPECT_EQ(TextOf(Text::EncryptedPrefix, language), TextOf(Text::EncryptedPrefix));
    EXPECT_EQ(TextOf(Text::DecryptedPrefix, language), TextOf(Text::DecryptedPrefix));
  }
}

// A call without a language is Chinese, byte for byte.
TEST(Texts, WithoutALanguageTheTextIsChinese) {
  for (const Text text : EveryText()) {
    EXPECT_EQ(TextOf(text), TextOf(text, Language::Chinese));
  }
  EXPECT_EQ(FormatText(Text::Summary, {"1", "2"}),
            FormatText(Text::Summary, Language::Chinese, {"1", "2"}));
}

TEST(Texts, EnglishMessagesTakeTheirValues) {
  struct Row {
    std::string made;
    std::string expected;
  };
  const Row rows[] = {
      {SummaryMessage(3, 1, Language::English), "3 done, 1 failed"},
      {EncryptedSuccessMessage("a.enc", Language::English), "Created the encrypted file \"a.enc\"!"},
      {DecryptedSuccessMessage("{0}", Language::English), "Created the decrypted file \"{0}\"!"},
      {FormatText(Text::Summary, Language::English, {"7"}), "7 done, {1} failed"},
  };
  for (const Row& row : rows) EXPECT_EQ(row.made, row.expected);
}

TEST(Texts, LanguageCodes) {
  EXPECT_EQ(LanguageCode(Language::Chinese), "zh");
  EXPECT_EQ(LanguageCode(Language::English), "en");
}

}  // namespace
}  // namespace zorvanel
