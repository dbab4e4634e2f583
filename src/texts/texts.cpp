#include "texts/texts.h"

#include <array>
#include <optional>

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

constexpr std::string_view kLanguageCodes[] = {
#define ZORVANEL_LANGUAGE_CODE(name, code) code,
    ZORVANEL_LANGUAGES(ZORVANEL_LANGUAGE_CODE)
#undef ZORVANEL_LANGUAGE_CODE
};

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

std::string_view TextOf(Text text, Language language) {
  return kUtf8Texts[static_cast<std::size_t>(text)][static_cast<std::size_t>(language)];
}

std::string FormatText(Text text, std::initializer_list<std::string_view> values) {
  return FormatText(text, Language::Chinese, values);
}

// No byte of a UTF-8 character can be taken for "{", so the text is read byte by byte.
std::string FormatText(Text text, Language language, std::initializer_list<std::string_view> values) {
  const std::string_view words = TextOf(text, language);
  std::string formatted;
  for (std::size_t at = 0; at < words.size();) {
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

std::string EncryptedSuccessMessage(std::string_view path, Language language) {
  return FormatText(Text::EncryptedSuccess, language, {path});
}

std::string DecryptedSuccessMessage(std::string_view path, Language language) {
  return FormatText(Text::DecryptedSuccess, language, {path});
}

std::string SummaryMessage(std::size_t done, std::size_t failed, Language language) {
  return FormatText(Text::Summary, language, {std::to_string(done), std::to_string(failed)});
}

}  // namespace zorvanel
