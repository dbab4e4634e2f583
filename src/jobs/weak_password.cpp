/*
 * Shows the Continue and Cancel question only when the typed password is weak, worded in the job's
 * language; any other password goes on without a box.
 */
#include "jobs/weak_password.h"

#include "password/password_strength.h"

namespace zorvanel {

bool GoOnWithPassword(JobWindow& window, Language language, std::string_view typed) {
  if (!IsWeakPassword(typed)) return true;
  const auto text = [&](Text which) { return TextOf(which, language); };
  return window.AskToGoOn(text(Text::WeakPasswordQuestion), text(Text::WeakPasswordTitle), text(Text::ContinueCaption),
                          text(Text::CancelCaption));
}

}  // namespace zorvanel
