/*
 * Converts a typed UTF-8 password to code page 936 bytes for storage, and stored bytes back to
 * UTF-8 for display.
 */
#include "engine/stored_password.h"

#include "platform/text_codec.h"

namespace zorvanel {

std::optional<std::string> StoredPasswordBytes(std::string_view typed) { return Utf8ToCp936(typed); }

std::string ShownStoredPassword(std::string_view stored) {
  // If neither decoding succeeds, the raw bytes are returned as they are.
  if (std::optional<std::string> shown = Cp936ToUtf8(stored)) return *shown;
  if (std::optional<std::string> shown = AnsiCodePageToUtf8(stored)) return *shown;
  return std::string(stored);
}

}  // namespace zorvanel
