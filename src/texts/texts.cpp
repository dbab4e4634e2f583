#include "texts/texts.h"

#include <array>
#include <optional>

#include "platform/text_codec.h"

namespace zorvanel {
namespace {

constexpr std::size_t kLanguageCount = std::size(kEveryLanguage);
using Row = std::array<std::string_view, kLanguageCount>;

// A row short of a language leaves that cell empty, which texts_test rejects.
constexpr Row kUtf8Texts[] = {
#define ZORVANEL_TEXT_WORDS(name, ...) Row{__VA_ARGS__},
    ZORVANEL_TEXTS(ZORVANEL_TEXT_WORDS)
#undef ZORVANEL_TEXT_WORDS
};
constexpr std::size_t kTextCount = std::size(kUtf8Texts);

constexpr std::string_view kLanguageCodes[] = {
#define ZORVANEL_LANGUAGE_CODE(name, code) code,
    ZORVANEL_LANGUAGES(ZORVANEL_LANGUAGE_CODE)
#undef ZORVANEL_LANGUAGE_CODE
};

using Cp936Table = std::array<std::array<std::string, kTextCount>, kLanguageCount>;

// Made once per process from the UTF-8 table. Every text is plain Chinese or
// ASCII that code page 936 holds (a test converts the whole table both ways);
// should the codec ever refuse one, the text stays empty rather than wrong.
const Cp936Table& Cp936Texts() {
  static const Cp936Table texts = [] {
    Cp936Table converted;
    for (std::size_t column = 0; column < kLanguageCount; ++column) {
      for (std::size_t index = 0; index < kTextCount; ++index) {
        converted[column][index] = Utf8ToCp936(kUtf8Texts[index][column]).value_or(std::string());
      }
    }
    return converted;
  }();
  return texts;
}

constexpr std::size_t kPlaceholderLength = 3;  // "{N}"

// The number of the placeholder "{N}" at the start of rest, if one stands there.
std::optional<std::size_t> PlaceholderAt(std::string_view rest) {
  if (rest.size() < kPlaceholderLength || rest[0] != '{' || rest[1] < '0' || rest[1] > '9' || rest[2] != '}') {
    return std::nullopt;
  }
  return static_cast<std::size_t>(rest[1] - '0');
}

}  // namespace

std::string_view LanguageCode(Language language) { return kLanguageCodes[static_cast<std::size_t>(language)]; }

std::string_view TextOf(Text text, Charset charset, Language language) {
  const auto index = static_cast<std::size_t>(text);
  const auto column = static_cast<std::size_t>(language);
  return charset == Charset::Utf8 ? kUtf8Texts[index][column] : std::string_view(Cp936Texts()[column][index]);
}

std::string FormatText(Text text, Charset charset, std::initializer_list<std::string_view> values) {
  return FormatText(text, charset, Language::Chinese, values);
}

std::string FormatText(Text text, Charset charset, Language language, std::initializer_list<std::string_view> values) {
  const std::string_view words = TextOf(text, charset, language);
  std::string formatted;
  for (std::size_t at = 0; at < words.size();) {
    // A second byte of a code page 936 character may be "{"; whole
    // characters are stepped over.
    if (charset == Charset::Cp936 && static_cast<unsigned char>(words[at]) >= 0x81 && at + 1 < words.size()) {
      formatted += words.substr(at, 2);
      at += 2;
      continue;
    }
    const std::optional<std::size_t> placeholder = PlaceholderAt(words.substr(at));
    if (placeholder && *placeholder < values.size()) {
      formatted += values.begin()[*placeholder];
      at += kPlaceholderLength;
      continue;
    }
    formatted += words[at];
    ++at;
  }
  return formatted;
}

std::string EncryptedSuccessMessage(std::string_view path, Charset charset, Language language) {
  return FormatText(Text::EncryptedSuccess, charset, language, {path});
}

std::string DecryptedSuccessMessage(std::string_view path, Charset charset, Language language) {
  return FormatText(Text::DecryptedSuccess, charset, language, {path});
}

std::string SummaryMessage(std::size_t done, std::size_t failed, Charset charset, Language language) {
  return FormatText(Text::Summary, charset, language, {std::to_string(done), std::to_string(failed)});
}

}  // namespace zorvanel
