// The question every window job asks before it encrypts with a weak password
// (see password/password_strength.h): after the password and the source have
// passed their checks and before the save or folder dialog, a box with
// Continue and Cancel. Continue goes on exactly as without the box; Cancel
// ends the job with nothing said and nothing written.
#pragma once

#include <string_view>

#include "jobs/job_window.h"
#include "texts/texts.h"

namespace zorvanel {

// typed: the password box's text as typed (UTF-8); the box speaks the job's
// language. True when the job goes on: the password
// is not weak, or the user chose Continue.
[[nodiscard]] bool GoOnWithPassword(JobWindow& window, Language language, std::string_view typed);

}  // namespace zorvanel
