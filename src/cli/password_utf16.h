// PasswordUtf16: a password file saved as UTF-16 with a byte order mark (as
// Notepad's "Unicode" does), read as the same text in UTF-8. A line in UTF-16
// ends at the LF character, not at a byte 0x0A, which may be half of another
// character.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvanel {

// Whether the bytes start with FF FE (little-endian) or FE FF (big-endian).
[[nodiscard]] bool StartsWithUtf16Mark(std::string_view bytes);

// Whether the bytes hold the end of their first line: an LF character in
// UTF-16 after a mark, else an LF byte.
[[nodiscard]] bool FirstLineEnded(std::string_view bytes);

// The first line of UTF-16 bytes after their mark, without its CR LF, as
// UTF-8; nothing when it is not well-formed UTF-16 (a lone surrogate, an odd
// byte). REQUIRES: StartsWithUtf16Mark(bytes).
[[nodiscard]] std::optional<std::string> Utf16FirstLineAsUtf8(std::string_view bytes);

}  // namespace zorvanel
