// FilesJob: what the encrypt and decrypt buttons do with the path box. One
// path that is not a folder runs EncryptJob or DecryptJob exactly as ever.
// Several paths, one per line as a drop of several files leaves them, or one
// folder, run as one batch: the password checked once, one folder dialog
// (starting in the folder that holds the first path), every file (folders
// walked, a folder's files under its name) written there under its usual
// name, an existing file never replaced but reported, and one message box at
// the end: success when all succeeded, else an error listing each failed file
// with its message. Files of a walked folder that are no encrypted files are
// listed as left alone when decrypting, not as failures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "jobs/job_window.h"
#include "platform/path_conventions.h"
#include "platform/files.h"

namespace zorvanel {

void EncryptFilesJob(JobWindow& window, Files& files, Folders& folders, const PathConventions& conventions);
void DecryptFilesJob(JobWindow& window, Files& files, Folders& folders, const PathConventions& conventions);

// The paths a path box text names: its lines (CR LF, or a lone LF or CR, ends
// one), empty lines left out. Several paths only when the text has a line break.
[[nodiscard]] std::vector<std::string> PathsInBox(std::string_view text);

// True when a name holds CR or LF. The path box cannot hold such a name: read
// back, it would be several lines, each taken for a path of its own (a folder
// named "evil\n" would make "/home/me/secret.txt" out of "evil\n/home/me/
// secret.txt"). No Windows name holds either; a Linux name may.
[[nodiscard]] bool NameHoldsLineBreak(std::string_view name);

// Paths as a drop leaves them: one alone; several each followed by CR LF.
// A name that holds CR or LF is left out, so the text names no other path
// than those given; empty when none is left.
[[nodiscard]] std::string PathBoxText(const std::vector<std::string>& paths);

}  // namespace zorvanel
