// Program folder: the folder that holds the program file, as a full path
// without a trailing backslash ("C:" for a program in a drive's root).
#pragma once

#include <string>

namespace zorvanel {

[[nodiscard]] std::wstring ProgramFolder();
// Makes the program's folder the process's current folder, so a relative
// path on the command line names a file beside the program.
void EnterProgramFolder();

}  // namespace zorvanel
