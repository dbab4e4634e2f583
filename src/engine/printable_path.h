// PrintablePath: a path as zorvanel-cli shows it on standard error, and as
// the windows name a path they refuse. A file name is whatever bytes its
// creator chose; printed raw, a line feed in it would start a line that reads
// like one of ours ("…: 创建加密文件“fake”成功！"),
// an escape sequence would recolour or rewrite the terminal, and a bidi
// override would reorder what follows. So every character a terminal acts on
// instead of showing is written as an escape, and so is every byte that
// begins no character of the path's encoding:
//
//   - C0 controls U+0000..U+001F, DEL U+007F, C1 controls U+0080..U+009F and
//     the bidi embeddings, overrides and isolates U+202A..U+202E and
//     U+2066..U+2069 as MARK u{hex} (the code point, lowercase, no leading
//     zeros);
//   - a byte that is not valid in the encoding (UTF-8 on Linux, code page 936
//     on Windows) as MARK xNN (two lowercase hex digits);
//   - the mark itself, where it appears in the name, doubled.
//
// Everything else, Chinese included, stays exactly as it is, in the same
// encoding, so an ordinary path reads as typed.
//
// The mark follows the path's separator. With "/" it is the familiar "\":
// "new\u{a}line", "\xff", and a backslash in a name shows as "\\". Where "\"
// is the separator (Windows) it cannot be the mark, or "C:\docs\x41" would be
// ambiguous and every path would come out with doubled separators. There the
// escape is wrapped in "<" and ">": "new<u{a}>line", "<xff>". Windows refuses
// "<" in file names, and 0x3C is below every trail byte of a double-byte
// character (0x40 and up), so a real Windows path never holds one and reads
// unchanged; a "<" that does come up (a mistyped argument that names no file)
// is shown as "<<", which keeps the output unambiguous.
#pragma once

#include <string>
#include <string_view>

#include "platform/path_conventions.h"

namespace zorvanel {

// The path as UTF-8, safe to print on a terminal.
[[nodiscard]] std::string PrintablePath(std::string_view path, const PathConventions& conventions);

}  // namespace zorvanel
