// PasswordFileText: the key bytes (code page 936) that a password file's
// line stands for, the same on every platform. An editor on Linux saves
// UTF-8, Notepad on a Chinese Windows saves code page 936 or UTF-8 with a
// byte order mark; each of them must open the same files. So: a leading
// UTF-8 byte order mark is skipped; a line that is valid UTF-8 is converted
// to code page 936; any other line already is code page 936 bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvanel {

// Nothing when the line is UTF-8 holding a character code page 936 lacks.
[[nodiscard]] std::optional<std::string> PasswordFileBytes(std::string_view line);

// The line without a leading UTF-8 byte order mark.
[[nodiscard]] std::string_view WithoutByteOrderMark(std::string_view line);

// True when the bytes are well-formed UTF-8: shortest forms only, no
// surrogates, nothing above U+10FFFF.
[[nodiscard]] bool IsValidUtf8(std::string_view bytes);

}  // namespace zorvanel
