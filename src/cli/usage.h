// Usage: the help text and version line of zorvanel-cli, in English like
// every other word about the command line itself.
#pragma once

#include <string>

#include "texts/texts.h"

namespace zorvanel {

// The prefixes it names are spelled in charset, the platform's text encoding.
[[nodiscard]] std::string UsageText(Charset charset);
[[nodiscard]] std::string VersionText();

}  // namespace zorvanel
