/*
 * Spells a typed password as its own bytes, unchanged.
 */
#include "platform/path_conventions.h"

namespace zorvanel {

// Every input can be spelled this way, so a value always comes back.
std::optional<std::string> PasswordBytesUnchanged(std::string_view typed) { return std::string(typed); }

}  // namespace zorvanel
