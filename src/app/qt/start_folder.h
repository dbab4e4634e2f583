// StartFolder: the folder the program was started from. Start-up moves the
// process to the program's own folder, but a relative path typed in a shell
// (`zorvanel notes.txt`) means a file in the shell's folder, so such paths are
// made absolute against the start folder before anything else happens.
#pragma once

#include <string>
#include <vector>

namespace zorvanel::qt {

// The process's current folder, or empty when it cannot be told (removed meanwhile).
[[nodiscard]] std::string CurrentFolder();

// The arguments with every non-empty relative one joined to startFolder;
// absolute and empty ones, and all of them when startFolder is empty, unchanged.
[[nodiscard]] std::vector<std::string> AgainstStartFolder(std::vector<std::string> arguments,
                                                          const std::string& startFolder);

}  // namespace zorvanel::qt
