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

#include "jobs/job_window.h"
#include "jobs/path_box.h"
#include "platform/path_conventions.h"
#include "platform/files.h"

namespace zorvanel {

void EncryptFilesJob(JobWindow& window, Files& files, Folders& folders, const PathConventions& conventions);
void DecryptFilesJob(JobWindow& window, Files& files, Folders& folders, const PathConventions& conventions);

}  // namespace zorvanel
