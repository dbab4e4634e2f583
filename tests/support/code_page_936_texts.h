// The texts as the Windows program's ANSI side shows them under a Chinese
// locale: code page 936 bytes. The UI tests under Wine read message boxes and
// captions through the ANSI functions, so they compare with these. The
// program itself speaks UTF-8 and never needs them.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/text_codec.h"
#include "texts/texts.h"

namespace zorvanel {

// The text in code page 936; empty should the codec ever refuse one (texts_test
// converts the whole table both ways).
[[nodiscard]] inline std::string Cp936TextOf(Text text, Language language = Language::Chinese) {
  return Utf8ToCp936(TextOf(text, language)).value_or(std::string());
}

// FormatText over the code page 936 text, with values already in code page
// 936. A second byte of a double-byte character may be "{", so whole
// characters are stepped over.
[[nodiscard]] inline std::string Cp936FormatText(Text text, Language language,
                                                 std::initializer_list<std::string_view> values) {
  const std::string words = Cp936TextOf(text, language);
  std::string formatted;
  for (std::size_t at = 0; at < words.size();) {
    if (static_cast<unsigned char>(words[at]) >= 0x81 && at + 1 < words.size()) {
      formatted += words.substr(at, 2);
      at += 2;
      continue;
    }
    const bool placeholder = at + 2 < words.size() && words[at] == '{' && words[at + 1] >= '0' &&
                             words[at + 1] <= '9' && words[at + 2] == '}';
    const auto index = placeholder ? static_cast<std::size_t>(words[at + 1] - '0') : values.size();
    if (index < values.size()) {
      formatted += values.begin()[index];
      at += 3;
      continue;
    }
    formatted += words[at];
    ++at;
  }
  return formatted;
}

[[nodiscard]] inline std::string Cp936FormatText(Text text, std::initializer_list<std::string_view> values) {
  return Cp936FormatText(text, Language::Chinese, values);
}

}  // namespace zorvanel
