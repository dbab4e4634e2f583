// SplitCommandLine: the arguments of a command line as the system hands it to
// the process (bytes, code page 936 on Windows), program name skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvanel {

[[nodiscard]] std::vector<std::string> SplitCommandLine(std::string_view line);

// What the path box takes from the arguments after the program name: one
// argument as it is; several as a drop of several files gives them, each
// followed by CR LF, empty ones left out. Nothing when there is no argument
// or the first one is empty.
[[nodiscard]] std::optional<std::string> PathBoxFromArguments(const std::vector<std::string>& arguments);

}  // namespace zorvanel
