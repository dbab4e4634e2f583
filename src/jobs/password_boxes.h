// The password as the window's boxes hold it, checked the same way by every
// window job, in the same order: not empty, the same in both boxes when the
// job asks for confirmation, and then as every password is (given_password.h):
// a remembered password's stored bytes serve the compatible format while the
// box still shows it.
#pragma once

#include "engine/given_password.h"
#include "jobs/job_window.h"
#include "platform/password_spelling.h"

namespace zorvanel {

// Encrypting asks for the password twice; decrypting once.
enum class Confirmation { Required, NotRequired };

[[nodiscard]] PasswordOutcome ReadPasswordBoxes(JobWindow& window, Confirmation confirmation, PasswordUse use,
                                                const PasswordSpelling& spelling = NativePasswordSpelling());

}  // namespace zorvanel
