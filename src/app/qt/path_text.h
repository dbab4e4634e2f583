// Path text: file names as the path box holds them. A Linux file name is
// bytes, UTF-8 as a rule but not always (a name made under a Latin-1 locale
// or copied from an old disk), while the box holds UTF-16 text. A byte that
// is not part of valid UTF-8 is kept as the lone surrogate U+DC80..U+DCFF of
// its value (Python calls this "surrogateescape"): no valid text holds such a
// unit, the box shows it as an unknown character, and turning the text back
// into bytes gives exactly the name the system gave, so such a file can still
// be encrypted and decrypted from the window.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zorvanel::qt {

// Valid UTF-8 as its text; every other byte as its escape.
[[nodiscard]] QString PathTextFromBytes(std::string_view bytes);

// The reverse: escapes back to their bytes, everything else as UTF-8.
// PathBytesFromText(PathTextFromBytes(bytes)) == bytes for all bytes.
[[nodiscard]] std::string PathBytesFromText(const QString& text);

}  // namespace zorvanel::qt
