// Usage: the help text and version line of zorvanel-cli. The help text is in
// the language zorvanel-cli speaks; the command, option and placeholder names
// stay as they are typed.
#pragma once

#include <string>

#include "texts/texts.h"

namespace zorvanel {

// The usage text in the given language.
[[nodiscard]] std::string UsageText(Language language);
[[nodiscard]] std::string VersionText();

}  // namespace zorvanel
