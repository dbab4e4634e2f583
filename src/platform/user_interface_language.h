// UserInterfaceLanguage: the language the user chose for the system's own
// texts, where the system keeps that apart from the environment. Windows
// does (the user's UI language); on POSIX the environment's locale variables
// are the user's choice, and this gives nothing.
#pragma once

#include <optional>
#include <string>

namespace zorvanel {

// A locale name such as "zh-CN" or "en-US"; nothing where there is none.
[[nodiscard]] std::optional<std::string> UserInterfaceLanguage();

}  // namespace zorvanel
