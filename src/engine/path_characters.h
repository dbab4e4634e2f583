// PathCharacters: reads a path one UTF-8 character at a time, the spelling
// of paths inside the programs on every platform, so that whoever shows the
// path can tell each character apart from a byte that begins none.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zorvanel {

struct PathCharacter {
  std::size_t length = 1;             // bytes it takes from the text
  std::optional<char32_t> codePoint;  // nothing: the first byte begins no valid character, and length is 1
};

// UTF-8 is read strictly: overlong forms, surrogates and values past U+10FFFF
// are no characters.
// REQUIRES: !text.empty().
[[nodiscard]] PathCharacter FirstCharacter(std::string_view text);

// True when every character of the text is UTF-8 as FirstCharacter reads it.
[[nodiscard]] bool IsValidUtf8(std::string_view text);

}  // namespace zorvanel
