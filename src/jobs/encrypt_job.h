// EncryptJob: the encrypt button's workflow. Checks the boxes in a fixed order,
// asks for a target with the save dialog, writes the encrypted file and reports
// the outcome in one message box. Runs on a worker thread; all window access
// goes through JobWindow.
#pragma once

#include "jobs/job_window.h"
#include "platform/path_conventions.h"
#include "platform/files.h"

namespace zorvanel {

void EncryptJob(JobWindow& window, Files& files, const PathConventions& conventions);

}  // namespace zorvanel
