#include "jobs/password_boxes.h"

namespace zorvanel {

BoxedPassword ReadPasswordBoxes(JobWindow& window, const PathConventions& conventions, Confirmation confirmation,
                                FileFormat format) {
  const std::string password = window.ReadPasswordBox();
  if (password.empty()) return {std::nullopt, Text::EnterPassword};
  if (confirmation == Confirmation::Required && window.ReadConfirmationBox() != password) {
    return {std::nullopt, Text::PasswordsDiffer};
  }
  if (format == FileFormat::Strong) return {password, Text::EnterPassword, std::nullopt, password};
  std::optional<std::string> bytes = window.ReadRememberedPasswordBytes();
  if (!bytes) bytes = conventions.passwordBytes(password);
  if (!bytes) return {std::nullopt, Text::PasswordUnrepresentable};
  std::optional<std::string> olderBytes =
      conventions.olderPasswordBytes != nullptr ? conventions.olderPasswordBytes(password) : std::nullopt;
  return {std::move(bytes), Text::EnterPassword, std::move(olderBytes), password};
}

}  // namespace zorvanel
