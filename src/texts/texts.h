// Texts: every message, caption and prefix the system shows or writes, in
// both encodings the front ends use (UTF-8 on Linux, code page 936 on Windows).
// The words themselves are in text_table.h.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "texts/text_table.h"
#include "platform/charset.h"

namespace zorvanel {

enum class Text {
#define ZORVANEL_TEXT_NAME(name, words) name,
  ZORVANEL_TEXTS(ZORVANEL_TEXT_NAME)
#undef ZORVANEL_TEXT_NAME
};

// The text in the given encoding, byte for byte.
[[nodiscard]] std::string_view TextOf(Text text, Charset charset);

// The text with {0}, {1}... replaced by values, in one pass: a value is
// never searched for placeholders itself (a file named "{1}" stays as it
// is). Values are in the same charset as the text; a placeholder without a
// value is left as it stands.
[[nodiscard]] std::string FormatText(Text text, Charset charset, std::initializer_list<std::string_view> values);

// "创建加密文件“path”成功！" and its decrypting twin; path in the same charset.
[[nodiscard]] std::string EncryptedSuccessMessage(std::string_view path, Charset charset);
[[nodiscard]] std::string DecryptedSuccessMessage(std::string_view path, Charset charset);

// "完成 N 个，失败 M 个": the summary after a run over many files.
[[nodiscard]] std::string SummaryMessage(std::size_t done, std::size_t failed, Charset charset);

}  // namespace zorvanel
