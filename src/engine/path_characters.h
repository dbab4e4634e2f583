// PathCharacters: reads a path one character at a time in the encoding its
// platform spells texts in (UTF-8 on Linux, code page 936 on Windows), so
// that whoever shows the path can tell each character apart from a byte that
// begins none.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/charset.h"

namespace zorvanel {

struct PathCharacter {
  std::size_t length = 1;             // bytes it takes from the text
  std::optional<char32_t> codePoint;  // nothing: the first byte begins no valid character, and length is 1
};

// UTF-8 is read strictly: overlong forms, surrogates and values past U+10FFFF
// are no characters. In code page 936 a byte of 0x80 or more takes the next
// byte with it when the two make one character the code page defines.
// REQUIRES: !text.empty().
[[nodiscard]] PathCharacter FirstCharacter(std::string_view text, Charset charset);

}  // namespace zorvanel
