// PathBox: how file names are written into a window's path box and read back.
// One name stands alone; several are each followed by CR LF, as a drop of
// several files has always left them. Both windows fill the box through here
// (their drops, arguments and browse dialog through HandedNames, a run's
// outputs through FilesJob), and every job reads it through here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorvanel {

// The paths a path box text names: its lines (CR LF, or a lone LF or CR, ends
// one), empty lines left out. Several paths only when the text has a line break.
[[nodiscard]] std::vector<std::string> PathsInBox(std::string_view text);

// True when the text holds a line break, so that it names several paths (or
// none) rather than one.
[[nodiscard]] bool HoldsLineBreak(std::string_view text);

// True when a name holds CR or LF. The path box cannot hold such a name: read
// back, it would be several lines, each taken for a path of its own (a folder
// named "evil\n" would make "/home/me/secret.txt" out of "evil\n/home/me/
// secret.txt"). No Windows name holds either; a Linux name may.
[[nodiscard]] bool NameHoldsLineBreak(std::string_view name);

// Paths as the box holds them: one alone; several each followed by CR LF.
// A name that holds CR or LF is left out, so the text names no other path
// than those given; empty when none is left.
[[nodiscard]] std::string PathBoxText(const std::vector<std::string>& paths);

}  // namespace zorvanel
