// SplitCommandLine: the arguments of a command line as the system hands it to
// the process, program name skipped. Units up to 0x20 separate, a double quote
// quotes, there is no escape. In code page 936 bytes a byte of 0x80 or more
// takes the next byte with it; the Windows program hands its UTF-16 line over
// as UTF-8, where no byte of a character can be mistaken for a quote or a
// separator, so it splits as its UTF-16 units would.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvanel {

enum class LineEncoding {
  Cp936Bytes,  // a byte of 0x80 or more leads a two-byte character
  Utf8,        // every byte stands alone
};

[[nodiscard]] std::vector<std::string> SplitCommandLine(std::string_view line,
                                                        LineEncoding encoding = LineEncoding::Cp936Bytes);

// What the path box takes from the arguments after the program name: one
// argument as it is; several as a drop of several files gives them, each
// followed by CR LF, empty ones left out. Nothing when there is no argument
// or the first one is empty.
[[nodiscard]] std::optional<std::string> PathBoxFromArguments(const std::vector<std::string>& arguments);

}  // namespace zorvanel
