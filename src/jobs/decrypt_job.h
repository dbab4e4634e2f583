// DecryptJob: the decrypt button's workflow. Checks marker, password and
// content digest before asking for a target, writes nothing unless the whole
// content was verified, and reports the outcome in one message box.
#pragma once

#include "jobs/job_window.h"
#include "jobs/path_conventions.h"
#include "platform/files.h"

namespace zorvanel {

void DecryptJob(JobWindow& window, Files& files, const PathConventions& conventions);

}  // namespace zorvanel
