// Usage: the help text and version line of zorvanel-cli. The help text is in
// the language zorvanel-cli speaks; the command, option and placeholder names
// stay as they are typed.
#pragma once

#include <string>

#include "texts/texts.h"

namespace zorvanel {

// The prefixes it names are spelled in charset, the platform's text encoding.
[[nodiscard]] std::string UsageText(Charset charset, Language language);
[[nodiscard]] std::string VersionText();

}  // namespace zorvanel
