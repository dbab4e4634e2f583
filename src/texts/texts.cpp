#include "texts/texts.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "platform/text_codec.h"

namespace zorvanel {
namespace {

constexpr std::string_view kUtf8Texts[] = {
#define ZORVANEL_TEXT_WORDS(name, words) words,
    ZORVANEL_TEXTS(ZORVANEL_TEXT_WORDS)
#undef ZORVANEL_TEXT_WORDS
};
constexpr std::size_t kTextCount = std::size(kUtf8Texts);

// Made once per process from the UTF-8 table. Every text is plain Chinese that
// code page 936 holds (a test converts the whole table both ways); should the
// codec ever refuse one, the text stays empty rather than wrong.
const std::array<std::string, kTextCount>& Cp936Texts() {
  static const std::array<std::string, kTextCount> texts = [] {
    std::array<std::string, kTextCount> converted;
    for (std::size_t index = 0; index < kTextCount; ++index) {
      converted[index] = Utf8ToCp936(kUtf8Texts[index]).value_or(std::string());
    }
    return converted;
  }();
  return texts;
}

// The value a placeholder "{N}" at the start of rest names, and its length.
std::optional<std::pair<std::size_t, std::size_t>> PlaceholderAt(std::string_view rest) {
  if (rest.size() < 3 || rest[0] != '{' || rest[1] < '0' || rest[1] > '9' || rest[2] != '}') return std::nullopt;
  return std::pair<std::size_t, std::size_t>{static_cast<std::size_t>(rest[1] - '0'), 3};
}

}  // namespace

std::string_view TextOf(Text text, Charset charset) {
  const auto index = static_cast<std::size_t>(text);
  return charset == Charset::Utf8 ? kUtf8Texts[index] : std::string_view(Cp936Texts()[index]);
}

std::string FormatText(Text text, Charset charset, std::initializer_list<std::string_view> values) {
  const std::string_view words = TextOf(text, charset);
  const std::vector<std::string_view> given(values);
  std::string formatted;
  for (std::size_t at = 0; at < words.size();) {
    // A second byte of a code page 936 character may be "{"; whole
    // characters are stepped over.
    if (charset == Charset::Cp936 && static_cast<unsigned char>(words[at]) >= 0x81 && at + 1 < words.size()) {
      formatted += words.substr(at, 2);
      at += 2;
      continue;
    }
    const auto placeholder = PlaceholderAt(words.substr(at));
    if (placeholder && placeholder->first < given.size()) {
      formatted += given[placeholder->first];
      at += placeholder->second;
      continue;
    }
    formatted += words[at];
    ++at;
  }
  return formatted;
}

std::string EncryptedSuccessMessage(std::string_view path, Charset charset) {
  return FormatText(Text::EncryptedSuccess, charset, {path});
}

std::string DecryptedSuccessMessage(std::string_view path, Charset charset) {
  return FormatText(Text::DecryptedSuccess, charset, {path});
}

std::string SummaryMessage(std::size_t done, std::size_t failed, Charset charset) {
  return FormatText(Text::Summary, charset, {std::to_string(done), std::to_string(failed)});
}

}  // namespace zorvanel
