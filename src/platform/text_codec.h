// Text codec: converts between UTF-8 and code page 936 (GBK), the encoding in
// which passwords are digested and used as keys, so that every build opens the
// same files for the same typed password.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvanel {

// On success returns the code page 936 bytes of the UTF-8 text. Returns nothing
// when the input is not valid UTF-8 or holds a character code page 936 cannot
// represent (never a silent "?").
[[nodiscard]] std::optional<std::string> Utf8ToCp936(std::string_view utf8);

// On success returns the UTF-8 text of code page 936 bytes; nothing when the
// bytes are not valid code page 936.
[[nodiscard]] std::optional<std::string> Cp936ToUtf8(std::string_view cp936);

// The bytes the Windows builds before Unicode keyed a typed password with:
// the text in the system's ANSI code page, converted the way the ANSI
// functions did it (a best-fit look-alike or "?" for a character the page
// lacks, as those builds got them too). Nothing for text that is not UTF-8,
// and on systems without an ANSI code page.
[[nodiscard]] std::optional<std::string> Utf8ToAnsiCodePage(std::string_view utf8);

// The UTF-8 text of bytes in the system's ANSI code page, as the ANSI
// functions read them (a stand-in for bytes the page has no character for).
// Nothing on systems without an ANSI code page.
[[nodiscard]] std::optional<std::string> AnsiCodePageToUtf8(std::string_view bytes);

}  // namespace zorvanel
