/*
 * Reports no user interface language on POSIX: every call gives nothing.
 */
#include "platform/user_interface_language.h"

namespace zorvanel {

std::optional<std::string> UserInterfaceLanguage() { return std::nullopt; }

}  // namespace zorvanel
