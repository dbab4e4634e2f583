// SplitCommandLine: the arguments of a command line as the system hands it to
// the process (bytes, code page 936 on Windows), program name skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorvanel {

[[nodiscard]] std::vector<std::string> SplitCommandLine(std::string_view line);

}  // namespace zorvanel
