// PasswordFileText: how a password file's first line is read. An editor on
// Linux saves UTF-8, Notepad on a Chinese Windows saves code page 936 or
// UTF-8 with a byte order mark; each of them must open the same files (the
// bytes such a line stands for are decided with every password's, in
// engine/given_password.h). Notepad's "Unicode" saves UTF-16 after a byte
// order mark (FF FE little-endian, FE FF big-endian): such a file's first
// line is read in UTF-16 units and turned into UTF-8 first, so it means what
// the same text in UTF-8 means.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvanel {

// How a password file's bytes spell its text, told by its first bytes.
enum class PasswordFileForm { Bytes, Utf16LittleEndian, Utf16BigEndian };

[[nodiscard]] PasswordFileForm FormOfPasswordFile(std::string_view bytes);

// Where the first line of a password file's bytes ends, just past its line
// end (an LF, or in UTF-16 the unit U+000A); nothing while no line end is
// among them.
[[nodiscard]] std::optional<std::size_t> FirstLineEnd(std::string_view bytes);

// The first line of a UTF-16 password file (bytes starting with its byte
// order mark), without the mark and the line end (and a CR right before
// it), as UTF-8. Nothing when it holds a surrogate without its pair, which
// stands for no character at all; a last odd byte is left out.
[[nodiscard]] std::optional<std::string> Utf16FirstLine(std::string_view bytes);

}  // namespace zorvanel
