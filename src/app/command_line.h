// SplitCommandLine: the arguments of a command line as the system hands it to
// the process, program name skipped: the Windows program's UTF-16 line as
// UTF-8. Units up to 0x20 separate, a double quote quotes, there is no escape;
// no byte of a UTF-8 character can be mistaken for a quote or a separator, so
// the UTF-8 splits exactly as its UTF-16 units would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/handed_names.h"

namespace zorvanel {

[[nodiscard]] std::vector<std::string> SplitCommandLine(std::string_view line);

// What the path box takes from the arguments after the program name: one
// argument as it is; several as a drop of several files gives them, each
// followed by CR LF, empty ones left out; all refused when one holds CR or LF
// (see handed_names.h). Nothing when there is no argument or the first one is
// empty.
[[nodiscard]] HandedNames PathBoxFromArguments(const std::vector<std::string>& arguments,
                                               const PathConventions& conventions, Language language);

}  // namespace zorvanel
