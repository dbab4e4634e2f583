// DecryptJob: the decrypt button's workflow. Checks marker, password and
// content digest before asking for a target, writes nothing unless the whole
// content was verified, and reports the outcome in one message box.
#pragma once

#include <cstdint>

#include "jobs/job_window.h"
#include "platform/password_spelling.h"
#include "platform/path_conventions.h"
#include "platform/files.h"

namespace zorvanel {

// Content up to this many bytes is kept in memory once its digest matched, so
// it is read only once; larger content is read again, and checked again,
// straight into the target after the save dialog.
inline constexpr std::int64_t kKeptContentLimit = std::int64_t{64} << 20;

void DecryptJob(JobWindow& window, Files& files, const PathConventions& conventions);
// The same job with another limit or password spelling (a distinct name, so
// &DecryptJob stays unambiguous).
void DecryptJobWithKeptLimit(JobWindow& window, Files& files, const PathConventions& conventions,
                             std::int64_t keptContentLimit,
                             const PasswordSpelling& spelling = NativePasswordSpelling());

}  // namespace zorvanel
