/*
 * Checks the window's password boxes in order: empty first, then the confirmation. Each failure
 * returns no password with its message; a passing text goes on to MakePassword.
 */
#include "jobs/password_boxes.h"

#include <string>

namespace zorvanel {

PasswordOutcome ReadPasswordBoxes(JobWindow& window, Confirmation confirmation, PasswordUse use,
                                  const PasswordSpelling& spelling) {
  std::string typed = window.ReadPasswordBox();
  if (typed.empty()) return {std::nullopt, Text::EnterPassword};
  if (confirmation == Confirmation::Required && window.ReadConfirmationBox() != typed) {
    return {std::nullopt, Text::PasswordsDiffer};
  }
  return MakePassword({std::move(typed), PasswordSource::Typed, window.ReadRememberedPasswordBytes()}, use, spelling);
}

}  // namespace zorvanel
