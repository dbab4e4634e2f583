#include "texts/texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_codec.h"

namespace zorvanel {
namespace {

const std::vector<Text>& EveryText() {
  static const std::vector<Text> texts = {
#define ZORVANEL_TEXT_VALUE(name, words) Text::name,
      ZORVANEL_TEXTS(ZORVANEL_TEXT_VALUE)
#undef ZORVANEL_TEXT_VALUE
  };
  return texts;
}

// The Windows program shows code page 936 made from the one UTF-8 spelling:
// every text must survive the trip there and back unchanged.
TEST(Texts, EveryTextHasTheSameWordsInBothEncodings) {
  for (const Text text : EveryText()) {
    const std::string_view utf8 = TextOf(text, Charset::Utf8);
    const std::string_view cp936 = TextOf(text, Charset::Cp936);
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
      {Text::SuccessTail, "\xa1\xb1\xb3\xc9\xb9\xa6\xa3\xa1"},
      {Text::RememberCaption, "\xbc\xc7\xd7\xa1\xc3\xdc\xc2\xeb"},
      {Text::ProductCaption, "Zorvanel"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(TextOf(row.text, Charset::Cp936), row.bytes) << TextOf(row.text, Charset::Utf8);
  }
  EXPECT_EQ(TextOf(Text::EncryptedPrefix, Charset::Cp936).size(), 7U);
}

TEST(Texts, LineBreaksInsideATextAreCrLf) {
  for (const Text text : EveryText()) {
    const std::string_view words = TextOf(text, Charset::Utf8);
    for (std::size_t at = words.find('\n'); at != std::string_view::npos; at = words.find('\n', at + 1)) {
      ASSERT_GT(at, 0U);
      EXPECT_EQ(words[at - 1], '\r') << words;
    }
  }
}

}  // namespace
}  // namespace zorvanel
