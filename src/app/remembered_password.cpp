#include "app/remembered_password.h"

#include "engine/stored_password.h"

namespace zorvanel {

std::string RememberedPassword::Restore(std::string_view stored) {
  shown_ = ShownStoredPassword(stored);
  // A value that is its own text (plain ASCII, or the UTF-8 an older Linux
  // build stored for a password code page 936 lacks) is keyed as typed text
  // is: such UTF-8 never keyed a file.
  bytes_ = shown_ == stored ? std::nullopt : std::optional(std::string(stored));
  return shown_;
}

std::optional<std::string> RememberedPassword::StoredForm(std::string_view boxText) const {
  if (std::optional<std::string> kept = BytesWhileShown(boxText)) return kept;
  return StoredPasswordBytes(boxText);
}

std::optional<std::string> RememberedPassword::BytesWhileShown(std::string_view boxText) const {
  if (bytes_ && boxText == shown_) return bytes_;
  return std::nullopt;
}

}  // namespace zorvanel
