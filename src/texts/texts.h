// Texts: every message, caption and prefix the system shows or writes, in
// every language of the table, as UTF-8 (the Windows program converts to
// UTF-16 only at its API). The words themselves are in text_table.h. A call
// without a language means Chinese.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "texts/text_table.h"

namespace zorvanel {

enum class Text {
#define ZORVANEL_TEXT_NAME(name, ...) name,
  ZORVANEL_TEXTS(ZORVANEL_TEXT_NAME)
#undef ZORVANEL_TEXT_NAME
};

enum class Language {
#define ZORVANEL_LANGUAGE_NAME(name, code) name,
  ZORVANEL_LANGUAGES(ZORVANEL_LANGUAGE_NAME)
#undef ZORVANEL_LANGUAGE_NAME
};

inline constexpr Language kEveryLanguage[] = {
#define ZORVANEL_LANGUAGE_VALUE(name, code) Language::name,
    ZORVANEL_LANGUAGES(ZORVANEL_LANGUAGE_VALUE)
#undef ZORVANEL_LANGUAGE_VALUE
};

// The code of a language as ZORVANEL_LANGUAGE spells it: "zh", "en".
[[nodiscard]] std::string_view LanguageCode(Language language);

// The text, byte for byte.
[[nodiscard]] std::string_view TextOf(Text text, Language language = Language::Chinese);

// The text with {0}, {1}... replaced by values, in one pass: a value is
// never searched for placeholders itself (a file named "{1}" stays as it
// is). A placeholder without a value is left as it stands.
[[nodiscard]] std::string FormatText(Text text, std::initializer_list<std::string_view> values);
[[nodiscard]] std::string FormatText(Text text, Language language, std::initializer_list<std::string_view> values);

// "创建加密文件“path”成功！" and its decrypting twin.
[[nodiscard]] std::string EncryptedSuccessMessage(std::string_view path, Language language = Language::Chinese);
[[nodiscard]] std::string DecryptedSuccessMessage(std::string_view path, Language language = Language::Chinese);

// "完成 N 个，失败 M 个": the summary after a run over many files.
[[nodiscard]] std::string SummaryMessage(std::size_t done, std::size_t failed, Language language = Language::Chinese);

}  // namespace zorvanel
