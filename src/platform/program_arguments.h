// ProgramArguments: the command-line arguments after the program's name, as
// UTF-8. POSIX hands them over as bytes already. Windows keeps the command
// line as UTF-16; it is split as every console program splits it
// (CommandLineToArgvW), so a name that no ANSI code page can spell, Korean or
// an emoji, arrives whole instead of with "?" in it.
#pragma once

#include <string>
#include <vector>

namespace zorvanel {

[[nodiscard]] std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace zorvanel
